#include "commands.h"
#include "commandsupport.h"

#include <QCoreApplication>
#include <QTextStream>

// `tarvik scan`, which tarvik runs as this program with the same arguments, the
// command's name first; tarvik has checked them to be UTF-8.
int main(int argc, char *argv[])
{
    if (argc < 2 || qstrcmp(argv[1], "scan") != 0) {
        QTextStream(stderr) << "tarvik-scan: run as 'tarvik scan'\n";
        return ExitUsage;
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments[0] = QStringLiteral("tarvik scan");
    return runScan(arguments);
}
