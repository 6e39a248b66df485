// The built program run from the command line, as a script would run it: on folders of the
// test's own, with no display, alone and beside a running window. No profile here is bound to
// an adapter of this machine, so nothing is ever switched.
#include "CaseNames.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Path of the built program, fixed at build time by a preprocessor definition; every Run and
// StartWindow starts this same file, and the German language file is looked for beside it.
const QString kProgram = QStringLiteral(ZENTRIO_PROGRAM);
const QString kOffice = QStringLiteral("{0FF1CE00-0000-4000-8000-000000000001}");

// exitCode keeps -1 when the program timed out or did not exit normally, so such a run never
// passes a check for 0, 1 or 2; on a timeout out and err stay empty too.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class CommandLineProgram : public ::testing::Test {
protected:
    // The runtime folder gets owner-only read, write and execute bits, as the XDG base directory
    // rules ask of XDG_RUNTIME_DIR; the settings folder is made up front so a test can write a
    // settings file before the program first runs.
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        QDir().mkpath(Runtime());
        QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(QFileInfo(Settings()).path());
    }
    // A test that started a window and failed before ending it would leave it running; killing and
    // reaping it here keeps it from outliving the test's temporary home.
    void TearDown() override {
        if (FWindow.state() != QProcess::NotRunning) {
            FWindow.kill();
            FWindow.waitForFinished();
        }
    }
    QString Runtime() const { return FHome.filePath("run"); }
    QString Settings() const { return FHome.filePath("data/Ovalith Brenvo/Preferences.xml"); }
    QString File(const QString& AName) const { return FHome.filePath(AName); }

    // Every XDG folder the program could use points into the test's own home, so each test starts
    // with no settings and touches nothing of the user's; the offscreen platform lets the window
    // run without a display.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", FHome.filePath("data"));
        env.insert("XDG_CONFIG_HOME", FHome.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", Runtime());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // No update check could leave this machine.
        env.insert("ZENTRIO_VENDOR_SITE", "https://127.0.0.1:9");
        return env;
    }
    // Waits up to 60 seconds; a program still running then is killed and an empty Result comes
    // back. Output is read only after exit, all at once, as UTF-8.
    Result Run(const QStringList& AArguments) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(kProgram, AArguments);
        Result result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    static void Write(const QString& AFile, const QByteArray& AData) {
        QFile file(AFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AData);
    }
    static QByteArray Read(const QString& AFile) {
        QFile file(AFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Builds a one-profile import document with automatic address and DNS and no adapter, so
    // importing it binds nothing; ProfilesFile("Office", kOffice) gives a single Item named
    // Office.
    static QByteArray ProfilesFile(const QString& AName, const QString& AGuid) {
        return "<Root><Brenvo><Profiles><Item><Name>" + AName.toUtf8() + "</Name><Guid>" +
               AGuid.toUtf8() +
               "</Guid><AutoIp>True</AutoIp><AutoDns>True</AutoDns></Item></Profiles></Brenvo>"
               "</Root>";
    }
    void StartWindow() {
        FWindow.setProcessEnvironment(Environment());
        FWindow.start(kProgram, {"-minimized"});
        ASSERT_TRUE(FWindow.waitForStarted());
        // Polls every 50 ms, at most 200 times, about 10 seconds in all, for the instance file the
        // window leaves in the runtime folder; the test takes that file as the sign the window is
        // up.
        for (int i = 0; i < 200 && !QFile::exists(Runtime() + "/zentrio-instance"); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(Runtime() + "/zentrio-instance")) << "the window did not start";
    }

    QTemporaryDir FHome;
    QProcess FWindow;
};

struct UsageCase {
    QStringList args;
    const char* message;
};

void PrintTo(const UsageCase& ACase, std::ostream* AOut) {
    *AOut << CaseList(ACase.args);
}

class CommandLineUsage : public CommandLineProgram,
                         public ::testing::WithParamInterface<UsageCase> {};

// Each bad command line must end with code 2, print nothing on standard output, and print exactly
// one newline-ended line on standard error that holds the expected message.
TEST_P(CommandLineUsage, BadArgumentsGetOneLineAndExitTwo) {
    const Result result = Run(GetParam().args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(GetParam().message)))
        << result.err.toStdString();
}

// The last case is well formed but names a profile absent from the empty home; it still counts as
// a usage error with code 2, not a failure with code 1.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLineUsage,
    ::testing::Values(UsageCase{{"--bogus"}, "Unknown option \"--bogus\""},
                      UsageCase{{"--switch"}, "--switch needs a value"},
                      UsageCase{{"--list", "extra"}, "Unexpected argument \"extra\""},
                      UsageCase{{"--switch", "Nowhere"}, "No profile is named \"Nowhere\""}));

TEST_F(CommandLineProgram, HelpAndVersionNeedNoSettings) {
    const Result help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: zentrio")) << help.out.toStdString();
    const Result version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("Zentrio ")) << version.out.toStdString();
    EXPECT_FALSE(QFile::exists(Settings()));
}

TEST_F(CommandLineProgram, ImportListExportWithNoWindowRunning) {
    Write(File("in.xml"), ProfilesFile("Office", kOffice));
    Result result = Run({"--import", File("in.xml")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(Read(Settings()).contains("<Name>Office</Name>"));
    result = Run({"--list"});
    EXPECT_EQ(result.exitCode, 0);
    // Each listed profile is one line: name, GUID and two empty fields, separated by tabs.
    EXPECT_EQ(result.out, "Office\t" + kOffice + "\t\t\n");

    result = Run({"--export", File("out.xml"), "Office"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(Read(File("out.xml")).contains(kOffice.toUtf8()));
    // The folder named missing does not exist, so the file cannot be written; this failure ends
    // with code 1, not the usage code 2.
    result = Run({"--export", File("missing/out.xml")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("could not be exported")) << result.err.toStdString();

    // A damaged file changes nothing.
    const QByteArray settings = Read(Settings());
    // A cut-off document; the settings bytes read just before must match byte for byte after the
    // failed import.
    Write(File("bad.xml"), "<Root><Brenvo><Profiles><Item><Name>Cut");
    result = Run({"--import", File("bad.xml")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("could not be imported")) << result.err.toStdString();
    EXPECT_EQ(Read(Settings()), settings);
}

// The command only reads: a damaged settings file stays where it is, as it is.
TEST_F(CommandLineProgram, ADamagedSettingsFileIsReportedAndLeftAsItIs) {
    Write(Settings(), "<Root><Brenvo>");
    const Result result = Run({"--list"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("cannot be read")) << result.err.toStdString();
    EXPECT_EQ(Read(Settings()), "<Root><Brenvo>");
    // Exactly one file in the settings folder shows that no backup or replacement file was written
    // beside it.
    EXPECT_EQ(QDir(QFileInfo(Settings()).path()).entryList(QDir::Files).size(), 1);
}

TEST_F(CommandLineProgram, TheMessagesComeInTheUsersLanguage) {
    const QString german = QFileInfo(kProgram).path() + "/Lang/de.lng";
    ASSERT_TRUE(QFile::exists(german));
    // The settings name a language file by its full path; the usage error then comes out in
    // German, with German quotation marks, and still with code 2.
    Write(Settings(), "<Root><Lang>" + german.toUtf8() + "</Lang></Root>");
    const Result result = Run({"--switch", "Nirgends"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("Kein Profil heißt „Nirgends“")) << result.err.toStdString();
}

// With a window running, the commands go through it: an import is in its model, so its own
// save at exit keeps it.
TEST_F(CommandLineProgram, ARunningWindowCarriesTheCommandsOut) {
    StartWindow();
    Write(File("in.xml"), ProfilesFile("Office", kOffice));
    Result result = Run({"--import", File("in.xml")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    result = Run({"--list"});
    EXPECT_EQ(result.out, "Office\t" + kOffice + "\t\t\n");
    FWindow.terminate(); // as a logout ends it
    // Up to 20 seconds for the window to exit; exit code 0 and the imported profile now in the
    // settings file show that the window saved on its way out.
    ASSERT_TRUE(FWindow.waitForFinished(20000));
    EXPECT_EQ(FWindow.exitCode(), 0);
    EXPECT_TRUE(Read(Settings()).contains("<Name>Office</Name>"));
    // Ended, the window leaves the commands to themselves.
    result = Run({"--list"});
    EXPECT_EQ(result.out, "Office\t" + kOffice + "\t\t\n");
}

} // namespace
