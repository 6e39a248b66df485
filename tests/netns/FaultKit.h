#pragma once
// What the fault-injection tests share: runs of the netsh tool inside a client namespace that a
// test can stop at a named step of a switch (the tool stops itself there when
// ZENTRIO_NETSH_STOP_AT names the step), continue or kill; and the DHCP clients of a namespace.
#include "NetnsSupport.h"
#include "os/linux/NetshState.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One of the process's states from /proc: 'T' when stopped, ' ' when it is gone.
inline char ProcessState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return ' ';
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || close + 2 >= text.size() ? ' ' : text.at(close + 2);
}

// Polls until the condition holds; false at the deadline.
template <typename Condition> bool Eventually(Condition condition, int timeoutMs = 20000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The netsh tool run inside the namespace: `ip netns exec` runs it in its own process, so the
// process the test started is the tool.
class ToolRun {
public:
    ToolRun(const QString& ip, const QString& ns, const QString& tool, QProcessEnvironment env,
            const QStringList& command, const QString& stopAt = {}) {
        if (!stopAt.isEmpty())
            env.insert(QStringLiteral("ZENTRIO_NETSH_STOP_AT"), stopAt);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        StartsInItsOwnSession(process_);
        process_.start(ip,
                       QStringList{"netns", "exec", ns, tool, "interface", "ip", "set"} + command);
        process_.waitForStarted(10000);
    }
    ~ToolRun() {
        if (process_.state() != QProcess::NotRunning)
            Kill();
    }

    qint64 Pid() const { return process_.processId(); }
    // Until the tool stopped itself at its step; false when it ended or did not get there.
    bool WaitUntilStopped(int timeoutMs = 30000) {
        return Eventually([&] { return ProcessState(Pid()) == 'T' || Ended(); }, timeoutMs) &&
               !Ended();
    }
    bool Ended() { return process_.state() == QProcess::NotRunning || ProcessState(Pid()) == 'Z'; }
    void Continue() { ::kill(pid_t(Pid()), SIGCONT); }
    void Kill() {
        ::kill(pid_t(Pid()), SIGKILL);
        process_.waitForFinished(10000);
    }
    // Waits for the end: the exit code and what the tool printed, trimmed.
    CommandResult Finish(int timeoutMs = 90000) {
        CommandResult result;
        if (!process_.waitForFinished(timeoutMs)) {
            Kill();
            result.output = QStringLiteral("did not end");
            return result;
        }
        result.exitCode = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
        result.output = QString::fromUtf8(process_.readAll()).trimmed();
        return result;
    }

private:
    QProcess process_;
};

// The first run stopped at a step of its switch, the second started once it has: the second
// must not end before the first goes on; then both end. Their results, in that order.
inline std::pair<CommandResult, CommandResult>
OneAfterTheOther(ToolRun& first, const std::function<std::unique_ptr<ToolRun>()>& startSecond) {
    if (!first.WaitUntilStopped())
        return {first.Finish(), {-1, QStringLiteral("not started: the first did not stop")}};
    const std::unique_ptr<ToolRun> second = startSecond();
    QThread::msleep(200);
    EXPECT_FALSE(second->Ended()) << "the second switch ran while the first was under way";
    first.Continue();
    CommandResult one = first.Finish();
    return {one, second->Finish()};
}

// The udhcpc processes serving the interface inside the namespace.
inline std::vector<int> DhcpClientsIn(const QString& ip, const QString& ns, const QString& link) {
    std::vector<int> clients;
    for (const QString& line : RunCommand(ip, {"netns", "pids", ns}).output.split('\n')) {
        bool number = false;
        const int pid = line.trimmed().toInt(&number);
        if (number && os::DhcpClientAlive(pid, link.toStdString()))
            clients.push_back(pid);
    }
    return clients;
}

// Freezes a process while alive (SIGSTOP), thaws it when it goes.
class Frozen {
public:
    explicit Frozen(qint64 pid) : pid_(pid) {
        if (pid_ <= 0)
            return;
        ::kill(pid_t(pid_), SIGSTOP);
        EXPECT_TRUE(Eventually([&] { return ProcessState(pid_) == 'T'; }, 5000))
            << "process " << pid_ << " did not stop";
    }
    ~Frozen() { Thaw(); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;
    void Thaw() {
        if (pid_ > 0) {
            const char state = ProcessState(pid_);
            EXPECT_TRUE(state == 'T' || state == 'Z' || state == ' ')
                << "process " << pid_ << " ran again before the test thawed it (state " << state
                << ")";
            ::kill(pid_t(pid_), SIGCONT);
        }
        pid_ = 0;
    }

private:
    qint64 pid_;
};
