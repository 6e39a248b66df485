/*
 * Runs the helper child program through TCommandLineTool and checks what the tool reports: both
 * output streams, the exit code, the program path and the arguments. Further tests cover the
 * working folder, fed input, the errors for a missing or unrunnable file, the time-out, and that
 * no child outlives an error. Each test drives the child with its step words, such as out, err,
 * sleep, big, args, pwd, cat, pid and exit. Several tests reuse one tool for more than one
 * Execute, which also shows that each run starts from fresh results.
 */
#include "CommandLineTool.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <stdexcept>

namespace {

// The child's path comes from the ENGINE_TEST_CHILD macro. It is compared with CommandLine, and
// its folder is the expected default working folder.
const QString kChild = QStringLiteral(ENGINE_TEST_CHILD);

TEST(TCommandLineTool, CapturesBothStreamsAndTheExitCode) {
    TCommandLineTool tool;
    // CommandLine holds only the program path; the arguments come back separately, in order, from
    // Arguments.
    tool.Execute(kChild, QStringList{"out", "hello world", "err", "oops", "exit", "3"}, QString());
    EXPECT_EQ(tool.StdOutput(), QStringLiteral("hello world"));
    EXPECT_EQ(tool.ErrorOutput(), QStringLiteral("oops"));
    EXPECT_EQ(tool.ExitCode(), 3u);
    EXPECT_EQ(tool.CommandLine(), kChild);
    EXPECT_EQ(tool.Arguments(), (QStringList{"out", "hello world", "err", "oops", "exit", "3"}));
}

TEST(TCommandLineTool, ExitCodeTwoWithoutOutputCallsNoEvent) {
    TCommandLineTool tool;
    int events = 0;
    tool.SetOnStdOut([&](const QString&) { ++events; });
    tool.SetOnStdErr([&](const QString&) { ++events; });
    // The child writes nothing and exits with 2, so neither handler may be called at all, not even
    // with an empty piece.
    tool.Execute(kChild, QStringList{"sleep", "30", "exit", "2"}, QString());
    EXPECT_EQ(tool.ExitCode(), 2u);
    EXPECT_TRUE(tool.StdOutput().isEmpty());
    EXPECT_TRUE(tool.ErrorOutput().isEmpty());
    EXPECT_EQ(events, 0);
}

TEST(TCommandLineTool, OutputWrittenJustBeforeTheEndIsCaught) {
    // The child stays quiet over several polls, then writes and ends at once, so its output
    // is usually read only by the drain after the end.
    TCommandLineTool tool;
    // Repeated five times because the moment of the last write relative to the child's end varies
    // between runs.
    for (int run = 0; run < 5; ++run) {
        tool.Execute(kChild, QStringList{"sleep", "35", "out", "tail", "err", "last"}, QString());
        EXPECT_EQ(tool.StdOutput(), QStringLiteral("tail")) << "run " << run;
        EXPECT_EQ(tool.ErrorOutput(), QStringLiteral("last")) << "run " << run;
    }
}

TEST(TCommandLineTool, MoreOutputThanAPipeHoldsArrivesWholeAndEventsSeeEveryPiece) {
    TCommandLineTool tool;
    QString pieces;
    int emptyPieces = 0;
    int calls = 0;
    // The handler collects every piece, so the test can check that the pieces joined equal
    // StdOutput and that none is empty.
    tool.SetOnStdOut([&](const QString& piece) {
        ++calls;
        if (piece.isEmpty())
            ++emptyPieces;
        pieces += piece;
    });
    // 300000 two-byte characters: several pipe buffers, and pieces that end inside a character.
    tool.Execute(kChild, QStringList{"big", "300000", QStringLiteral("\u00e4"), "err", "done"},
                 QString());
    EXPECT_EQ(tool.ExitCode(), 0u);
    // Each ä is two UTF-8 bytes, so 300000 of them are 600000 bytes. A read can end halfway
    // through a character, and the tool must still deliver exactly 300000 whole characters.
    EXPECT_EQ(tool.StdOutput(), QString(300000, QChar(0x00e4)));
    EXPECT_EQ(pieces, tool.StdOutput());
    // More than one call shows the output arrived in several pieces while the child ran.
    EXPECT_GT(calls, 1);
    EXPECT_EQ(emptyPieces, 0);
    EXPECT_EQ(tool.ErrorOutput(), QStringLiteral("done"));
}

TEST(TCommandLineTool, ASecondRunStartsFromEmptyResults) {
    TCommandLineTool tool;
    tool.Execute(kChild, QStringList{"out", "first", "err", "first", "exit", "7"}, QString());
    ASSERT_EQ(tool.ExitCode(), 7u);
    // The first run left output on both streams and exit code 7; none of that may carry into this
    // run.
    tool.Execute(kChild, QStringList{"exit", "0"}, QString());
    EXPECT_EQ(tool.ExitCode(), 0u);
    EXPECT_TRUE(tool.StdOutput().isEmpty());
    EXPECT_TRUE(tool.ErrorOutput().isEmpty());
    EXPECT_EQ(tool.Arguments(), (QStringList{"exit", "0"}));
}

// Each argument reaches the child as it was given: no shell, no splitting, no quoting rules.
TEST(TCommandLineTool, EveryArgumentArrivesAsItIsAndNoShellSeesIt) {
    // Each value would be changed by a shell or by quoting rules: a blank, a variable, a command
    // separator with backquotes, backslashes and quotes, an empty string, a glob, a leading dash,
    // a tab, a newline and non-ASCII text.
    const QStringList awkward = {QStringLiteral("two words"),
                                 QStringLiteral("$HOME"),
                                 QStringLiteral(";echo `id`"),
                                 QStringLiteral("a\\\"b"),
                                 QStringLiteral("\""),
                                 QStringLiteral("trailing\\"),
                                 QString(),
                                 QStringLiteral("*"),
                                 QStringLiteral("-x"),
                                 QStringLiteral("tab\there"),
                                 QStringLiteral("line\nbreak"),
                                 QStringLiteral("B\u00fcro \u7f51\u7edc")};
    TCommandLineTool tool;
    // The args step prints every following argument in brackets, so an empty argument shows as []
    // and any altered one shows up in the comparison.
    tool.Execute(kChild, QStringList{QStringLiteral("args")} + awkward, QString());
    QString expected;
    for (const QString& argument : awkward)
        expected += QLatin1Char('[') + argument + QLatin1Char(']');
    EXPECT_EQ(tool.StdOutput(), expected);
}

TEST(TCommandLineTool, NoArgumentsRunTheProgramAlone) {
    TCommandLineTool tool;
    tool.Execute(kChild, QStringList(), QString());
    EXPECT_EQ(tool.ExitCode(), 0u);
    EXPECT_TRUE(tool.StdOutput().isEmpty());
}

TEST(TCommandLineTool, WorkingFolderIsTheGivenOneOrTheProgramsOwn) {
    TCommandLineTool tool;
    tool.Execute(kChild, QStringList{"pwd"}, QString());
    // With an empty working folder the child runs in its program's folder. Canonical paths keep
    // symlinks in temporary paths from breaking the comparison.
    EXPECT_EQ(QFileInfo(tool.StdOutput()).canonicalFilePath(), QFileInfo(kChild).canonicalPath());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Blanks are added around the folder; the run still lands in that folder, so the tool trims
    // the text before using it.
    tool.Execute(kChild, QStringList{"pwd"}, QStringLiteral("  ") + folder.path() + " ");
    EXPECT_EQ(QFileInfo(tool.StdOutput()).canonicalFilePath(),
              QFileInfo(folder.path()).canonicalFilePath());
}

TEST(TCommandLineTool, InputIsFedAndClosed) {
    TCommandLineTool tool;
    // The input is written and then closed. The cat step reads until end of input, so without the
    // close the child would not reach its exit step.
    tool.Execute(kChild, QStringList{"cat", "exit", "4"}, QString(),
                 QStringLiteral("line \u00fc\n"));
    EXPECT_EQ(tool.StdOutput(), QStringLiteral("line \u00fc\n"));
    EXPECT_EQ(tool.ExitCode(), 4u);
}

// The first run leaves output behind; the check for the program's existence comes after the reset
// of results and CommandLine, and it raises before any child starts.
TEST(TCommandLineTool, MissingProgramRaisesFileNotFoundBeforeAnythingRuns) {
    TCommandLineTool tool;
    tool.Execute(kChild, QStringList{"out", "before"}, QString());
    const QString missing = QDir::tempPath() + QStringLiteral("/no-such-program-zt");
    try {
        tool.Execute(missing, QStringList{"x"}, QString());
        FAIL() << "no error";
    } catch (const EFileNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("File not found: ") + missing);
        EXPECT_EQ(e.FileName(), missing);
    }
    EXPECT_TRUE(tool.StdOutput().isEmpty()); // the reset happened
    EXPECT_EQ(tool.CommandLine(), missing);
}

TEST(TCommandLineTool, AFileThatCannotRunRaisesAnExecutionErrorWithTheCommandLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("not-a-program"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just text\n");
    file.close();
    TCommandLineTool tool;
    try {
        // A plain text file cannot be started as a program. The message and FileName carry the
        // path and the arguments joined by blanks.
        tool.Execute(path, QStringList{"a", "b"}, QString());
        FAIL() << "no error";
    } catch (const EExecutionError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error executing command: ") + path + " a b");
        EXPECT_EQ(e.FileName(), path + QStringLiteral(" a b"));
    }
    // An argument with a blank, or an empty one, is shown in quotes.
    try {
        // Arguments are quoted in the message only where needed: "two words" for the blank, and ""
        // for the empty one.
        tool.Execute(path, QStringList{"two words", ""}, QString());
        FAIL() << "no error";
    } catch (const EExecutionError& e) {
        EXPECT_EQ(e.FileName(), path + QStringLiteral(" \"two words\" \"\""));
    }
}

// Whether the process still runs (a zombie counts as ended; none is left here, as the runner
// reaps its children).
bool Running(int pid) {
    // Signal 0 sends nothing and only tests whether the process exists. The pid > 0 check keeps 0
    // and negative values, which address process groups, out of kill.
    return pid > 0 && ::kill(pid, 0) == 0;
}

TEST(TCommandLineTool, AChildPastTheTimeOutIsKilledAndTheErrorNamesTheCommand) {
    TCommandLineTool tool;
    EXPECT_EQ(tool.Timeout(), TCommandLineTool::kDefaultTimeoutMilliseconds);
    EXPECT_GE(tool.Timeout(), 60000) << "too short for a DHCP exchange";
    // The default time-out must stay long enough for a DHCP exchange, at least 60000 ms. This test
    // shortens it to 300 ms, which the message shows as 0.3 seconds.
    tool.SetTimeout(300);
    int pid = 0;
    // The pid step prints the child's id before it sleeps, so the test learns which process the
    // time-out must end.
    tool.SetOnStdOut([&](const QString& piece) { pid = piece.toInt(); });
    try {
        tool.Execute(kChild, QStringList{"pid", "sleep", "60000"}, QString());
        FAIL() << "no error";
    } catch (const ECommandTimeout& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The command %1 pid sleep 60000 did not end within "
                                              "0.3 seconds and was stopped.")
                                   .arg(kChild));
    }
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(Running(pid)) << "the child goes on running";

    // A child that ends in time is not affected.
    tool.Execute(kChild, QStringList{"out", "done", "exit", "5"}, QString());
    // The shortened time-out stays in force, and a child that ends well within it reports its exit
    // code and output as usual.
    EXPECT_EQ(tool.ExitCode(), 5u);
    EXPECT_EQ(tool.StdOutput(), QStringLiteral("done"));
}

TEST(TCommandLineTool, NoChildRunsOnBehindAnException) {
    TCommandLineTool tool;
    int pid = 0;
    // The handler throws on the first piece of output. Execute must pass the exception on and end
    // the child, which was still in its 60-second sleep, before doing so.
    tool.SetOnStdOut([&](const QString& piece) {
        pid = piece.toInt();
        throw std::runtime_error("the handler failed");
    });
    EXPECT_THROW(tool.Execute(kChild, QStringList{"pid", "sleep", "60000"}, QString()),
                 std::runtime_error);
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(Running(pid));
}

} // namespace
