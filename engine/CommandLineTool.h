#pragma once
// Runs one console program as a hidden child with its standard output and standard error
// captured while it runs, optionally fed a text on standard input, and reports its exit code.
// Output is collected by polling the pipes every 10 milliseconds until the child ends, or until
// the time-out, when the child is killed. No child outlives Execute, whatever it throws.
#include "uExceptions.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Called with each new, non-empty piece of output.
using TOnNewStringEvent = std::function<void(const QString& ALog)>;

// Runs between two polls of a running child, on the thread that waits for it; the program
// keeps its windows painting there while a switch waits for the netsh tool. One per thread;
// unset, the wait only polls.
using TCommandWaitHook = std::function<void()>;
// Installs AHook for the calling thread and returns the one installed before.
TCommandWaitHook SetCommandWaitHook(TCommandWaitHook AHook);

class EFileNotFound : public Exception {
public:
    explicit EFileNotFound(const QString& AFileName);
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};

class EExecutionError : public Exception {
public:
    explicit EExecutionError(const QString& AFileName);
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};

class EExitCodeFail : public Exception {
public:
    EExitCodeFail();
};

// The child did not end within the runner's time-out and was killed.
class ECommandTimeout : public Exception {
public:
    ECommandTimeout(const QString& ACommandLine, int AMilliseconds);
};

class ICommandLineTool {
public:
    virtual ~ICommandLineTool() = default;
    virtual QString ErrorOutput() const = 0;
    virtual std::uint32_t ExitCode() const = 0;
    virtual QString StdOutput() const = 0;
    virtual QString StdInput() const = 0;
    virtual TOnNewStringEvent OnStdOut() const = 0;
    virtual void SetOnStdOut(TOnNewStringEvent AValue) = 0;
    virtual TOnNewStringEvent OnStdErr() const = 0;
    virtual void SetOnStdErr(TOnNewStringEvent AValue) = 0;
    virtual void Execute(const QString& ACommandLine, const QStringList& AArguments,
                         const QString& WorkDirectory) = 0;
    virtual void Execute(const QString& ACommandLine, const QStringList& AArguments,
                         const QString& WorkDirectory, const QString& AInput) = 0;
};

class TCommandLineTool : public ICommandLineTool {
public:
    // The poll interval while the child runs.
    static constexpr int kPollMilliseconds = 10;
    // How long a child may run: room for the netsh tool's slowest change (a DHCP exchange,
    // waiting for another change's lock, putting back a failed change).
    static constexpr int kDefaultTimeoutMilliseconds = 120000;

    // A child still running after this many milliseconds is killed and ECommandTimeout
    // raised; 0 waits for ever.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int AMilliseconds) { FTimeout = AMilliseconds; }

    QString ErrorOutput() const override { return FErrorOutput; }
    std::uint32_t ExitCode() const override { return FExitCode; }
    QString StdOutput() const override { return FStdOutput; }
    // What the child left unread of its input. Pipes cannot be read back from the writing
    // side on every system, so this stays empty where that is so.
    QString StdInput() const override { return FStdInput; }
    TOnNewStringEvent OnStdOut() const override { return FOnStdOut; }
    void SetOnStdOut(TOnNewStringEvent AValue) override { FOnStdOut = std::move(AValue); }
    TOnNewStringEvent OnStdErr() const override { return FOnStdErr; }
    void SetOnStdErr(TOnNewStringEvent AValue) override { FOnStdErr = std::move(AValue); }
    // The program of the last run, and its arguments.
    const QString& CommandLine() const { return FCommandLine; }
    const QStringList& Arguments() const { return FArguments; }

    // Runs the program at ACommandLine with the arguments AArguments, each handed to it as it
    // is (no shell sees them; a system that wants one command-line string makes it from them
    // in its platform layer), in WorkDirectory, or in the program's own folder when that is
    // empty. Blocks until the child has ended.
    void Execute(const QString& ACommandLine, const QStringList& AArguments,
                 const QString& WorkDirectory) override;
    // The same, feeding AInput (as UTF-8) to the child's standard input when not empty; the
    // input is closed after it so that a child reading to the end stops waiting.
    void Execute(const QString& ACommandLine, const QStringList& AArguments,
                 const QString& WorkDirectory, const QString& AInput) override;

private:
    void Run(const QString& WorkDirectory);

    QString FStdOutput;
    QString FErrorOutput;
    QString FStdInput;
    std::uint32_t FExitCode = 0;
    QString FInput;
    TOnNewStringEvent FOnStdOut;
    TOnNewStringEvent FOnStdErr;
    QStringList FArguments;
    QString FCommandLine;
    int FTimeout = kDefaultTimeoutMilliseconds;
};
