// peak_memory RESULT PROGRAM [ARGUMENT...]: runs PROGRAM and writes its maximum
// resident set size in bytes into the file RESULT; exits with PROGRAM's status.
//
// The benchmarks start their commands through this small process because the kernel
// counts, in a child's peak, the memory of the process it was forked from until it
// executes the program: started from a benchmark directly, every command would weigh
// at least what the benchmark weighs.

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: peak_memory RESULT PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 2;
    std::FILE *result = std::fopen(argv[1], "w");
    if (result == nullptr || std::fprintf(result, "%ld\n", usage.ru_maxrss * 1024L) < 0
        || std::fclose(result) != 0)
        return 2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
