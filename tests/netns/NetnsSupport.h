#pragma once
// Running programs by argument vector for the namespace tests.
#include <QProcess>
#include <QString>
#include <QStringList>

struct CommandResult {
    int exitCode = -1;
    QString output; // standard output followed by standard error
};

inline CommandResult RunCommand(const QString& program, const QStringList& args,
                                int timeoutMs = 60000) {
    QProcess process;
    process.start(program, args);
    CommandResult result;
    if (!process.waitForStarted(timeoutMs)) {
        result.output = QStringLiteral("cannot start ") + program;
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        result.output = QStringLiteral("timed out: ") + program + " " + args.join(' ');
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput()) +
                    QString::fromUtf8(process.readAllStandardError());
    return result;
}
