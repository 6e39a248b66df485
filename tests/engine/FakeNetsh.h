#pragma once
// A system folder holding the fake netsh, with its log of runs and its answers.
#include "EngineTestSupport.h"
#include "uSwitchCheck.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Sets the check after a switch for the lifetime of the scope and restores what was there.
class ScopedSwitchCheck {
public:
    explicit ScopedSwitchCheck(bool AEnabled, int AWaitMs = 300,
                               std::function<void(int)> APause = {}, int ASettleMs = 0)
        : saved_(SwitchCheckOptions()) {
        TSwitchCheckOptions& options = SwitchCheckOptions();
        options.Enabled = AEnabled;
        options.StaticWaitMs = AWaitMs;
        options.DhcpWaitMs = AWaitMs;
        options.SettleMs = ASettleMs;
        options.IntervalMs = 20;
        options.Pause = std::move(APause);
    }
    ~ScopedSwitchCheck() { SwitchCheckOptions() = saved_; }
    ScopedSwitchCheck(const ScopedSwitchCheck&) = delete;
    ScopedSwitchCheck& operator=(const ScopedSwitchCheck&) = delete;

private:
    TSwitchCheckOptions saved_;
};

class FakeNetshFolder {
public:
    FakeNetshFolder() {
        EXPECT_TRUE(folder_.isValid());
        EXPECT_TRUE(QFile::link(QStringLiteral(FAKE_NETSH), folder_.filePath("netsh")));
        log_ = folder_.filePath(QStringLiteral("runs.log"));
        qputenv("FAKE_NETSH_LOG", log_.toUtf8());
        Answer(0);
        globals_ = std::make_unique<ScopedEngineGlobals>(folder_.path());
    }
    ~FakeNetshFolder() {
        qunsetenv("FAKE_NETSH_LOG");
        qunsetenv("FAKE_NETSH_EXIT");
        qunsetenv("FAKE_NETSH_STDOUT");
        qunsetenv("FAKE_NETSH_STDERR");
        qunsetenv("FAKE_NETSH_WAIT_FOR");
        qunsetenv("FAKE_NETSH_FAIL_WORD");
        qunsetenv("FAKE_NETSH_FAIL_STDOUT");
    }

    void Answer(int exitCode, const QByteArray& out = {}, const QByteArray& err = {}) {
        qputenv("FAKE_NETSH_EXIT", QByteArray::number(exitCode));
        qputenv("FAKE_NETSH_STDOUT", out);
        qputenv("FAKE_NETSH_STDERR", err);
    }
    // Runs with the argument AWord fail with the output AOut; the others answer as before.
    void FailRunsWith(const QByteArray& AWord, const QByteArray& AOut) {
        qputenv("FAKE_NETSH_FAIL_WORD", AWord);
        qputenv("FAKE_NETSH_FAIL_STDOUT", AOut);
    }

    // Each run waits until the file ARelease exists (empty: no waiting).
    void WaitFor(const QString& ARelease) {
        if (ARelease.isEmpty())
            qunsetenv("FAKE_NETSH_WAIT_FOR");
        else
            qputenv("FAKE_NETSH_WAIT_FOR", ARelease.toUtf8());
    }

    // One entry per run: its arguments, exactly as the tool received them.
    QList<QStringList> RunArguments() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The count, then each argument; every one ends in a NUL byte.
        const QList<QByteArray> fields = file.readAll().split('\0');
        QList<QStringList> runs;
        for (qsizetype i = 0; i + 1 < fields.size();) {
            const int count = fields[i++].toInt();
            QStringList arguments;
            for (int n = 0; n < count && i < fields.size(); ++n)
                arguments << QString::fromUtf8(fields[i++]);
            runs << arguments;
        }
        return runs;
    }
    // One entry per run: the arguments joined by '|'.
    QStringList Runs() const {
        QStringList runs;
        for (const QStringList& arguments : RunArguments())
            runs << arguments.join(QLatin1Char('|'));
        return runs;
    }
    void ClearRuns() { QFile::remove(log_); }
    QString Path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString log_;
    std::unique_ptr<ScopedEngineGlobals> globals_;
    // The stand-in changes nothing on any adapter, so a switch is not checked against the
    // adapter unless a test sets the check up itself.
    ScopedSwitchCheck check_{false};
};
