#pragma once
// A system folder holding the fake netsh, with its log of runs and its answers.
#include "EngineTestSupport.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
    }

    void Answer(int exitCode, const QByteArray& out = {}, const QByteArray& err = {}) {
        qputenv("FAKE_NETSH_EXIT", QByteArray::number(exitCode));
        qputenv("FAKE_NETSH_STDOUT", out);
        qputenv("FAKE_NETSH_STDERR", err);
    }

    // Each run waits until the file ARelease exists (empty: no waiting).
    void WaitFor(const QString& ARelease) {
        if (ARelease.isEmpty())
            qunsetenv("FAKE_NETSH_WAIT_FOR");
        else
            qputenv("FAKE_NETSH_WAIT_FOR", ARelease.toUtf8());
    }

    // One entry per run: the arguments joined by '|'.
    QStringList Runs() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList runs = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        runs.removeAll(QString());
        return runs;
    }
    void ClearRuns() { QFile::remove(log_); }
    QString Path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString log_;
    std::unique_ptr<ScopedEngineGlobals> globals_;
};
