// Child processes with real programs. The shell is only the child program of these tests.
#include "TempFolder.h"

#include "os/OsError.h"
#include "os/Process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace os;

namespace {

// What RunToEnd collected. code holds ExitCode() as returned, so an empty value would mean the
// child had not ended.
struct Outcome {
    std::string out;
    std::string err;
    std::optional<int> code;
};

// Reads only as many bytes as BytesAvailable reports, so it never waits. It stops when nothing is
// waiting. Each piece is cut back to the count Read returned, because Read may return fewer bytes
// than asked.
std::string Drain(Pipe& pipe) {
    std::string text;
    while (std::size_t available = pipe.BytesAvailable()) {
        std::string piece(available, '\0');
        piece.resize(pipe.Read(piece.data(), piece.size()));
        text += piece;
    }
    return text;
}

// Polls the way the command runner does: what is there now, then a short wait.
Outcome RunToEnd(Process& process) {
    Outcome outcome;
    // Both pipes are emptied on every round. Otherwise a child that fills one pipe would block and
    // never end, which MoreOutputThanAPipeHolds depends on.
    for (;;) {
        outcome.err += Drain(process.StdErr());
        outcome.out += Drain(process.StdOut());
        // Wait returns true once the child has ended. In these tests 0 only checks and -1 waits
        // without limit.
        if (process.Wait(10))
            break;
    }
    // The child has ended: read on to the end of both pipes.
    char buffer[4096];
    // Output written between the last drain and the child's exit is still in the pipe. A zero
    // return ends each loop.
    for (std::size_t got; (got = process.StdOut().Read(buffer, sizeof buffer)) > 0;)
        outcome.out.append(buffer, got);
    for (std::size_t got; (got = process.StdErr().Read(buffer, sizeof buffer)) > 0;)
        outcome.err.append(buffer, got);
    outcome.code = process.ExitCode();
    return outcome;
}

// Runs the script with /bin/sh -c. The "sh" fills $0, so the extra args become $1 onward. When
// input is false the child gets no stdin pipe and StdIn() is null.
std::unique_ptr<Process> Shell(const std::string& script, std::vector<std::string> args = {},
                               bool input = false) {
    ProcessOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", script, "sh"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.redirectInput = input;
    return StartProcess(options);
}

// Returns the Error code StartProcess throws, or 0 when the child started. Any started process is
// dropped at once.
int StartErrorOf(const ProcessOptions& options) {
    try {
        StartProcess(options);
    } catch (const Error& e) {
        return e.Code();
    }
    return 0;
}

TEST(Process, CapturesBothPipesAndTheExitCode) {
    // No newlines are written, so the captured text compares exactly.
    auto process = Shell("printf 'to out'; printf 'to err' >&2; exit 3");
    EXPECT_EQ(process->StdIn(), nullptr);
    const Outcome outcome = RunToEnd(*process);
    EXPECT_EQ(outcome.out, "to out");
    EXPECT_EQ(outcome.err, "to err");
    EXPECT_EQ(outcome.code, 3);
    EXPECT_EQ(process->StdOut().BytesAvailable(), 0u);
}

TEST(Process, ExitCodes) {
    struct Case {
        const char* script;
        int code;
    };
    const Case cases[] = {{"exit 0", 0},
                          {"exit 2", 2},
                          {"exit 255", 255},
                          {"kill -TERM $$", 128 + SIGTERM},
                          {"kill -KILL $$", 128 + SIGKILL}};
    for (const auto& c : cases) {
        auto process = Shell(c.script);
        const Outcome outcome = RunToEnd(*process);
        EXPECT_EQ(outcome.code, c.code) << c.script;
        EXPECT_EQ(outcome.out + outcome.err, "") << c.script;
        // Asking again after the end keeps returning true, and the exit code does not change.
        EXPECT_TRUE(process->Wait(0)) << c.script; // stays ended
        EXPECT_EQ(process->ExitCode(), c.code) << c.script;
    }
}

TEST(Process, ArgumentsReachTheProgramUntouched) {
    // Spaces, shell metacharacters, quotes and an empty string must each arrive as exactly one
    // argument. This means nothing quotes or splits them on the way.
    const std::vector<std::string> args = {"a b", "$HOME", "*", "'q'", "", "semi;colon"};
    // The brackets make the empty argument visible as [].
    auto process = Shell("for a in \"$@\"; do printf '[%s]' \"$a\"; done", args);
    std::string expected;
    for (const auto& arg : args)
        expected += "[" + arg + "]";
    EXPECT_EQ(RunToEnd(*process).out, expected);
}

TEST(Process, MoreOutputThanAPipeHolds) {
    // One MiB, far more than a pipe buffer holds. The child only finishes if RunToEnd drains
    // stdout while it waits. The stderr line written afterwards shows the child got past the
    // write.
    constexpr int kBytes = 1 << 20;
    auto process = Shell("head -c " + std::to_string(kBytes) + " /dev/zero; echo done >&2");
    const Outcome outcome = RunToEnd(*process);
    EXPECT_EQ(outcome.out.size(), static_cast<std::size_t>(kBytes));
    EXPECT_EQ(outcome.out.find_first_not_of('\0'), std::string::npos);
    EXPECT_EQ(outcome.err, "done\n");
    EXPECT_EQ(outcome.code, 0);
}

TEST(Process, StandardInputPipe) {
    ProcessOptions options;
    options.program = "/bin/cat";
    options.redirectInput = true;
    auto process = StartProcess(options);
    ASSERT_NE(process->StdIn(), nullptr);
    const std::string text = "line one\nline two\n";
    process->StdIn()->Write(text.data(), text.size());
    // Closing our end gives cat end of input. Without it, cat and this loop would wait forever.
    process->StdIn()->Close(); // end of input: cat ends
    const Outcome outcome = RunToEnd(*process);
    EXPECT_EQ(outcome.out, text);
    EXPECT_EQ(outcome.code, 0);
}

TEST(Process, WritingToAChildThatStoppedReadingFailsWithoutKillingUs) {
    // The child closes its stdin and exits. Waiting first makes sure no reader is left before the
    // 64 KiB write. The write must throw EPIPE instead of a SIGPIPE ending the test process, and
    // no SIGPIPE may stay pending.
    auto process = Shell("exec 0<&-; exit 0", {}, true);
    ASSERT_TRUE(process->Wait(-1));
    const std::string block(1 << 16, 'x');
    int code = 0;
    try {
        process->StdIn()->Write(block.data(), block.size());
    } catch (const Error& e) {
        code = e.Code();
    }
    EXPECT_EQ(code, EPIPE);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "SIGPIPE left pending";
}

TEST(Process, PipesRefuseTheWrongDirectionAndUseAfterClose) {
    auto process = Shell("exit 0", {}, true);
    char byte = 'x';
    auto codeOf = [](auto&& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.Code();
        }
        return 0;
    };
    // StdOut is the read end and StdIn the write end, so the wrong direction gives EBADF.
    EXPECT_EQ(codeOf([&] { process->StdOut().Write(&byte, 1); }), EBADF);
    EXPECT_EQ(codeOf([&] { process->StdIn()->Read(&byte, 1); }), EBADF);
    process->StdOut().Close();
    EXPECT_EQ(codeOf([&] { process->StdOut().Read(&byte, 1); }), EBADF);
    // After Close, Read throws but BytesAvailable just reports 0.
    EXPECT_EQ(process->StdOut().BytesAvailable(), 0u);
    EXPECT_TRUE(process->Wait(-1));
}

TEST(Process, ProgramsThatCannotStart) {
    TempFolder folder;
    const std::string text = folder.Write("not-executable", "#!/bin/sh\nexit 0\n");
    struct Case {
        std::string program;
        std::string workingDirectory;
        int code;
    };
    // Cases are a missing file, an empty program name, a file without execute permission, a
    // directory, and an existing program with a missing working folder.
    const Case cases[] = {
        {folder / "missing", "", ENOENT},
        {"", "", ENOENT},
        {text, "", EACCES},
        {folder.Path(), "", EACCES},
        {"/bin/sh", folder / "missing-folder", ENOENT},
    };
    for (const auto& c : cases) {
        ProcessOptions options;
        options.program = c.program;
        options.workingDirectory = c.workingDirectory;
        EXPECT_EQ(StartErrorOf(options), c.code) << c.program << " in " << c.workingDirectory;
    }
}

TEST(Process, WaitTimesOutOnARunningChildUntilKilled) {
    auto process = Shell("sleep 30");
    // While the child runs, Wait(0) returns false at once and ExitCode is empty.
    EXPECT_FALSE(process->Wait(0));
    EXPECT_FALSE(process->Wait(50));
    EXPECT_EQ(process->ExitCode(), std::nullopt);
    // The exit code below shows Kill ends the child with SIGKILL. A second Kill after the end
    // neither throws nor changes the code.
    process->Kill();
    EXPECT_TRUE(process->Wait(-1));
    EXPECT_EQ(process->ExitCode(), 128 + SIGKILL);
    process->Kill(); // ended: nothing to do
    EXPECT_EQ(process->ExitCode(), 128 + SIGKILL);
}

TEST(Process, WorkingFolder) {
    TempFolder folder;
    // The expected text uses the canonical path, with links resolved, as pwd prints it.
    const std::string real = std::filesystem::canonical(folder.Path()).string();
    ProcessOptions options;
    options.program = "/bin/pwd";
    options.workingDirectory = folder.Path();
    EXPECT_EQ(RunToEnd(*StartProcess(options)).out, real + "\n");

    // A relative program path means relative to our folder, not to the child's.
    const std::string here = std::filesystem::current_path().string();
    // From /bin, "./pwd" exists only relative to this process's folder, not the child's temp
    // folder. The folder is restored before the ASSERT so a failure cannot leave it changed.
    std::filesystem::current_path("/bin");
    options.program = "./pwd";
    std::unique_ptr<Process> relative;
    EXPECT_NO_THROW(relative = StartProcess(options));
    std::filesystem::current_path(here);
    ASSERT_TRUE(relative);
    EXPECT_EQ(RunToEnd(*relative).out, real + "\n");
}

TEST(Process, OnlyTheStandardDescriptorsAreInherited) {
    // A descriptor this process opened without close-on-exec, far from the usual numbers.
    const int raw = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(raw, 0);
    // F_DUPFD gives the lowest free number at 60 or above. Like the open call, it sets no
    // close-on-exec flag. The probe lists any of 3 to 6, or that number, that is open in the
    // shell, so only "end" may be printed.
    const int fd = ::fcntl(raw, F_DUPFD, 60);
    ::close(raw);
    ASSERT_GE(fd, 60);
    const std::string probe = "for n in 3 4 5 6 " + std::to_string(fd) +
                              "; do [ -e /proc/self/fd/$n ] && printf 'open:%s ' $n; done; "
                              "printf end";
    auto process = Shell(probe);
    const std::string out = RunToEnd(*process).out;
    ::close(fd);
    EXPECT_EQ(out, "end");
}

TEST(Process, SignalsIgnoredHereAreNotIgnoredByTheChild) {
    // An ignored disposition would carry over into the child. The shell can only be ended by its
    // own SIGTERM if starting the child restores the default. The old handler is put back before
    // checking.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGTERM, &ignore, &previous), 0);
    auto process = Shell("kill -TERM $$; exit 0");
    const Outcome outcome = RunToEnd(*process);
    ::sigaction(SIGTERM, &previous, nullptr);
    EXPECT_EQ(outcome.code, 128 + SIGTERM);
}

} // namespace
