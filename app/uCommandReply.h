#pragma once
// What a command of the command line answers, wherever it was carried out.
#include <QByteArray>
#include <QString>

// The exit codes of the command line.
enum TExitCode { ecDone = 0, ecFailed = 1, ecUsage = 2 };

// The answer to one command: the exit code, the texts for standard output and standard error
// (each line ends with a line break), and the document of an export.
struct TCommandReply {
    int ExitCode = ecDone;
    QString Out;
    QString Err;
    QByteArray Document;
};
