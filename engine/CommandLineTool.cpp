/*
 * Execute resets the run's results, checks that the program file exists and calls Run. Run starts
 * the child through the os layer, writes the input, then keeps draining standard error and
 * standard output until the child ends. A guard object kills and reaps the child on every way out
 * of Run. Errors from the os layer leave as ESystemError with their code.
 */
#include "CommandLineTool.h"

#include "os/OsError.h"
#include "os/Process.h"
#include "os/System.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>
#include <vector>

EFileNotFound::EFileNotFound(const QString& AFileName)
    : Exception(QStringLiteral("File not found: %1").arg(AFileName)), FFileName(AFileName) {}

EExecutionError::EExecutionError(const QString& AFileName)
    : Exception(QStringLiteral("Error executing command: %1").arg(AFileName)),
      FFileName(AFileName) {}

EExitCodeFail::EExitCodeFail() : Exception(QStringLiteral("GetExitCodeProcess fail")) {}

// The time-out is shown in seconds: 120000 milliseconds gives "120", and 1500 gives "1.5".
ECommandTimeout::ECommandTimeout(const QString& ACommandLine, int AMilliseconds)
    : Exception(QStringLiteral("The command %1 did not end within %2 seconds and was stopped.")
                    .arg(ACommandLine, QString::number(AMilliseconds / 1000.0))) {}

namespace {

// Each thread has its own hook, so a hook set on one thread never runs on another.
thread_local TCommandWaitHook tWaitHook;

ESystemError SystemError(const os::Error& AError) {
    return ESystemError(QString::fromStdString(AError.what()), AError.Code());
}

// One pipe of the child: its decoder keeps a character split between two reads for the next.
struct OutputChannel {
    os::Pipe& pipe;
    QString& text;
    const TOnNewStringEvent& event;
    QStringDecoder decoder{QStringDecoder::Utf8};

    void ReadAvailable() {
        const std::size_t available = pipe.BytesAvailable();
        if (available == 0)
            return;
        // Whatever is there is taken in one read.
        std::vector<char> buffer(std::max<std::size_t>(available, 255));
        const std::size_t got = pipe.Read(buffer.data(), buffer.size());
        // Bytes were reported but none arrived; Run turns this error into ESystemError.
        if (got == 0)
            throw os::Error(EIO, "Reading the output of the child process failed");
        const QString piece = decoder.decode(QByteArrayView(buffer.data(), qsizetype(got)));
        // The piece is empty when the bytes end inside a multi-byte character, which the decoder
        // holds for the next read; no event is raised then.
        if (piece.isEmpty())
            return;
        text.append(piece);
        if (event)
            event(piece);
    }
};

// The command as a message shows it: arguments with a blank, and empty ones, in quotes.
QString Shown(const QString& AProgram, const QStringList& AArguments) {
    // For the program "netsh" and the arguments "a", "" and "b c", this gives: netsh a "" "b c".
    QStringList words{AProgram};
    for (const QString& argument : AArguments)
        words << (argument.isEmpty() || argument.contains(QLatin1Char(' '))
                      ? QLatin1Char('"') + argument + QLatin1Char('"')
                      : argument);
    return words.join(QLatin1Char(' '));
}

QString FolderOf(const QString& APath) {
    const qsizetype slash = APath.lastIndexOf(QLatin1Char(os::PathDelimiter()));
    return slash < 0 ? QString() : APath.left(slash + 1);
}

} // namespace

TCommandWaitHook SetCommandWaitHook(TCommandWaitHook AHook) {
    return std::exchange(tWaitHook, std::move(AHook));
}

void TCommandLineTool::Execute(const QString& ACommandLine, const QStringList& AArguments,
                               const QString& WorkDirectory) {
    Execute(ACommandLine, AArguments, WorkDirectory, QString());
}

void TCommandLineTool::Execute(const QString& ACommandLine, const QStringList& AArguments,
                               const QString& WorkDirectory, const QString& AInput) {
    FInput.clear();
    FStdOutput.clear();
    FErrorOutput.clear();
    FStdInput.clear();
    FExitCode = 0;
    FInput = AInput;
    FCommandLine = ACommandLine;
    FArguments = AArguments;
    // The check comes after the results are reset, so a missing program leaves empty outputs and
    // an exit code of 0.
    if (!QFileInfo(ACommandLine).isFile())
        throw EFileNotFound(ACommandLine);
    Run(WorkDirectory);
}

void TCommandLineTool::Run(const QString& WorkDirectory) {
    os::ProcessOptions options;
    options.program = FCommandLine.toStdString();
    for (const QString& argument : FArguments)
        options.args.push_back(argument.toStdString());
    options.redirectInput = !FInput.isEmpty();
    options.hidden = true;
    // A blank or whitespace-only directory means the program's own folder, up to and including its
    // last delimiter.
    const QString folder =
        WorkDirectory.trimmed().isEmpty() ? FolderOf(FCommandLine) : WorkDirectory.trimmed();
    options.workingDirectory = folder.toStdString();

    std::unique_ptr<os::Process> process;
    try {
        process = os::StartProcess(options);
    } catch (const os::Error&) {
        throw EExecutionError(Shown(FCommandLine, FArguments));
    }

    // Whatever leaves this function, the child does not go on running.
    struct Reaper {
        os::Process& process;
        // Wait(0) only asks whether the child has ended; if it has not, it is killed and then
        // waited for without limit. Reaper is declared after process, so it runs while the process
        // object still exists.
        ~Reaper() {
            if (!process.Wait(0)) {
                process.Kill();
                process.Wait(-1);
            }
        }
    } reaper{*process};
    using Clock = std::chrono::steady_clock;
    // The deadline counts from before the input is written, so writing time is part of the
    // time-out.
    const auto deadline = Clock::now() + std::chrono::milliseconds(FTimeout);
    try {
        if (os::Pipe* input = process->StdIn()) {
            const QByteArray data = FInput.toUtf8();
            try {
                input->Write(data.constData(), std::size_t(data.size()));
                input->Close();
            } catch (const os::Error&) {
                throw Exception(QStringLiteral("WriteFile error"));
            }
        }
        FErrorOutput.clear();
        FStdOutput.clear();
        OutputChannel errors{process->StdErr(), FErrorOutput, FOnStdErr};
        OutputChannel output{process->StdOut(), FStdOutput, FOnStdOut};
        // Each pass reads both pipes, then Wait blocks for up to 10 ms. ECommandTimeout is no
        // os::Error, so it passes the handler below unchanged while the reaper kills the child.
        do {
            errors.ReadAvailable();
            output.ReadAvailable();
            if (FTimeout > 0 && Clock::now() >= deadline)
                throw ECommandTimeout(Shown(FCommandLine, FArguments), FTimeout);
            if (tWaitHook)
                tWaitHook();
        } while (!process->Wait(kPollMilliseconds));
        // What the child wrote after the last poll.
        errors.ReadAvailable();
        output.ReadAvailable();
        const std::optional<int> code = process->ExitCode();
        if (!code)
            throw EExitCodeFail();
        // A negative code wraps: -1 becomes 4294967295.
        FExitCode = std::uint32_t(*code);
    } catch (const os::Error& e) {
        throw SystemError(e);
    }
}
