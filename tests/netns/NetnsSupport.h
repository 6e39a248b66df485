#pragma once
// Running programs by argument vector for the namespace tests.
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>

struct CommandResult {
    int exitCode = -1;
    QString output; // standard output followed by standard error
};

inline CommandResult RunCommand(const QString& program, const QStringList& args,
                                int timeoutMs = 60000,
                                const QProcessEnvironment& env = QProcessEnvironment()) {
    QProcess process;
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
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

// Removes a network namespace the test made: every process still inside it first, then the
// namespace and its /etc/netns entry.
inline void RemoveNamespace(const QString& ip, const QString& ns) {
    const CommandResult pids = RunCommand(ip, {"netns", "pids", ns});
    for (const QString& pid : pids.output.split('\n', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = pid.trimmed().toInt(&ok);
        if (ok && number > 1)
            ::kill(number, SIGKILL);
    }
    RunCommand(ip, {"netns", "del", ns});
    QDir(QStringLiteral("/etc/netns/") + ns).removeRecursively();
}
