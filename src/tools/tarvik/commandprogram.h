#pragma once

// Runs the command's own program in place of this process: `program`, found beside
// the running tarvik (in the build tree) or in its libexec folder (installed), with
// the arguments from argv[1], the command's name, on. Returns the exit status only
// when the program cannot be run, having said why.
int runProgram(const char *program, char *argv[]);
