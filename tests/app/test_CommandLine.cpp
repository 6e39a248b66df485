// The command line: its arguments, the commands on the model, and the channel to the running
// instance (frames, what comes through it, who may use it).
#include "AppTestKit.h"

#include "uBrenvo.Strings.h"
#include "uCommandLine.h"
#include "uCommandLineRun.h"
#include "uInstanceChannel.h"
#include "uProfileCommands.h"
#include "uSingleInstance.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>

namespace {

struct ParseCase {
    QStringList args;
    TCliCommand::TKind kind;
    QString target, file;
    QStringList targets;
    bool replace;
    const char* error; // a part of the message; empty when none
};

void PrintTo(const ParseCase& ACase, std::ostream* AOut) {
    *AOut << ACase.args.join(' ').toStdString();
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, GivesTheCommandOrAOneLineReason) {
    const ParseCase& c = GetParam();
    const TCliParse parse = ParseCommandLine(c.args);
    if (*c.error) {
        EXPECT_TRUE(parse.Error.contains(QString::fromUtf8(c.error))) << parse.Error.toStdString();
        EXPECT_FALSE(parse.Error.contains(u'\n'));
        return;
    }
    EXPECT_TRUE(parse.Error.isEmpty()) << parse.Error.toStdString();
    EXPECT_EQ(parse.Command.Kind, c.kind);
    EXPECT_EQ(parse.Command.Target, c.target);
    EXPECT_EQ(parse.Command.File, c.file);
    EXPECT_EQ(parse.Command.Targets, c.targets);
    EXPECT_EQ(parse.Command.Replace, c.replace);
}

using K = TCliCommand;
INSTANTIATE_TEST_SUITE_P(
    App, CommandLineParse,
    ::testing::Values(
        // The window's own arguments stay the window's.
        ParseCase{{}, K::Window, {}, {}, {}, false, ""},
        ParseCase{{"-minimized"}, K::Window, {}, {}, {}, false, ""},
        ParseCase{{"/minimized", "-platform", "offscreen"}, K::Window, {}, {}, {}, false, ""},
        ParseCase{{"--minimized"}, K::Window, {}, {}, {}, false, ""},
        ParseCase{{"--list"}, K::List, {}, {}, {}, false, ""},
        ParseCase{{"--help"}, K::Help, {}, {}, {}, false, ""},
        ParseCase{{"--version"}, K::Version, {}, {}, {}, false, ""},
        ParseCase{{"--switch", "Office LAN"}, K::Switch, "Office LAN", {}, {}, false, ""},
        ParseCase{{"--switch=-x"}, K::Switch, "-x", {}, {}, false, ""},
        ParseCase{{"--switch", "-x"}, K::Switch, "-x", {}, {}, false, ""},
        ParseCase{{"--export", "f.xml"}, K::Export, {}, "f.xml", {}, false, ""},
        ParseCase{
            {"--export", "f.xml", "A", "{B}"}, K::Export, {}, "f.xml", {"A", "{B}"}, false, ""},
        ParseCase{{"--import", "f.xml", "--replace"}, K::Import, {}, "f.xml", {}, true, ""},
        ParseCase{{"--replace", "--import=f.xml"}, K::Import, {}, "f.xml", {}, true, ""},
        // Everything else is refused.
        ParseCase{{"--bogus"}, K::Window, {}, {}, {}, false, "Unknown option \"--bogus\""},
        ParseCase{{"--list=1"}, K::Window, {}, {}, {}, false, "Unexpected argument \"--list=1\""},
        ParseCase{{"--switch"}, K::Window, {}, {}, {}, false, "--switch needs a value"},
        ParseCase{{"--switch="}, K::Window, {}, {}, {}, false, "--switch needs a value"},
        ParseCase{{"--switch", "--list"}, K::Window, {}, {}, {}, false, "--switch needs a value"},
        ParseCase{{"--import"}, K::Window, {}, {}, {}, false, "--import needs a value"},
        ParseCase{{"--list", "--version"}, K::Window, {}, {}, {}, false, "one of --list"},
        ParseCase{
            {"--switch", "a", "b"}, K::Window, {}, {}, {}, false, "Unexpected argument \"b\""},
        ParseCase{{"--list", "-minimized"}, K::Window, {}, {}, {}, false, "\"-minimized\""},
        ParseCase{{"--list", "--minimized"}, K::Window, {}, {}, {}, false, "\"--minimized\""},
        ParseCase{{"--export", "f", "--replace"}, K::Window, {}, {}, {}, false, "--import only"},
        ParseCase{{"--replace"}, K::Window, {}, {}, {}, false, "--import only"}));

// The frames of the channel: what arrives in pieces, and what no peer of ours sends.
TEST(InstanceChannel, FramesArriveInPiecesAndOnlyWhole) {
    const QByteArray frame = Frame("command", "{\"command\":\"list\"}");
    TFrameReader reader;
    for (const char byte : frame.left(frame.size() - 1))
        EXPECT_EQ(reader.Feed(QByteArray(1, byte)), TFrameReader::Incomplete);
    EXPECT_EQ(reader.Feed(frame.right(1)), TFrameReader::Complete);
    EXPECT_EQ(reader.Kind(), "command");
    EXPECT_EQ(reader.Payload(), "{\"command\":\"list\"}");

    TFrameReader activate;
    EXPECT_EQ(activate.Feed(cActivateRequest), TFrameReader::Complete);
    EXPECT_EQ(activate.Kind(), "activate");

    for (const QByteArray& bad :
         {QByteArray("command\n"), QByteArray("command -1\n"), QByteArray("command 1x\n"),
          QByteArray("command 2\nabc"), QByteArray(" 2\nab"), QByteArray(100, 'x'),
          "command " + QByteArray::number(cMaxFrameSize + 1) + "\n"}) {
        TFrameReader hostile;
        EXPECT_EQ(hostile.Feed(bad), TFrameReader::Invalid) << bad.left(40).toStdString();
    }
}

TEST(InstanceChannel, CommandsAndRepliesComeThroughAsSent) {
    TChannelCommand command;
    command.Command.Kind = TCliCommand::Import;
    command.Command.File = QStringLiteral("/home/u/Zentrio profiles.xml");
    command.Command.Replace = true;
    command.ImportData = QByteArray("<Root>\0\xff</Root>", 16);
    const auto decoded = DecodeCommand(EncodeCommand(command));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Command.Kind, TCliCommand::Import);
    EXPECT_EQ(decoded->Command.File, command.Command.File);
    EXPECT_TRUE(decoded->Command.Replace);
    EXPECT_EQ(decoded->ImportData, command.ImportData);

    TChannelCommand exportCommand;
    exportCommand.Command.Kind = TCliCommand::Export;
    exportCommand.Command.Targets = {"Büro", "{A}"};
    EXPECT_EQ(DecodeCommand(EncodeCommand(exportCommand))->Command.Targets,
              exportCommand.Command.Targets);

    TChannelReply reply;
    reply.Reply = {ecUsage, "out\n", "Kein Profil\n", "<Root/>"};
    const auto back = DecodeReply(EncodeReply(reply));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Busy, TChannelReply::NotBusy);
    EXPECT_EQ(back->Reply.ExitCode, ecUsage);
    EXPECT_EQ(back->Reply.Out, "out\n");
    EXPECT_EQ(back->Reply.Err, "Kein Profil\n");
    EXPECT_EQ(back->Reply.Document, "<Root/>");
    EXPECT_EQ(DecodeReply(EncodeReply({TChannelReply::DialogOpen, {}}))->Busy,
              TChannelReply::DialogOpen);
}

TEST(InstanceChannel, WhatNoPeerOfOursSendsIsRefused) {
    for (const char* payload :
         {"", "[]", "{", "{\"command\":\"help\"}", "{\"command\":\"window\"}",
          "{\"command\":\"rm -rf\"}", "{\"command\":\"switch\"}",
          "{\"command\":\"switch\",\"target\":7}", "{\"command\":\"import\",\"data\":\"\"}",
          "{\"command\":\"import\",\"source\":\"f\",\"data\":\"!!not base64!!\"}",
          "{\"command\":\"export\",\"targets\":\"A\"}", "{\"command\":\"export\",\"targets\":[1]}",
          "{\"command\":\"list\",\"replace\":\"yes\"}"})
        EXPECT_FALSE(DecodeCommand(payload)) << payload;
    const QByteArray large = "{\"command\":\"import\",\"source\":\"f\",\"data\":\"" +
                             QByteArray(cMaxProfilesFileSize + 3, 'A').toBase64() + "\"}";
    EXPECT_FALSE(DecodeCommand(large));
    for (const char* payload :
         {"{}", "{\"busy\":\"later\"}", "{\"exit\":7,\"out\":\"\",\"err\":\"\"}",
          "{\"exit\":0,\"out\":1,\"err\":\"\"}"})
        EXPECT_FALSE(DecodeReply(payload)) << payload;
}

// Runs the event loop until ACondition holds or the time is up.
template <class TCondition> bool ProcessUntil(TCondition ACondition, int AMilliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!ACondition() && timer.elapsed() < AMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ACondition();
}

// A later start asks the instance from a thread of its own, as a process of its own would.
TEST(SingleInstance, ACommandIsAnsweredByTheRunningInstance) {
    TestApp();
    QTemporaryDir folder;
    TSingleInstance first(folder.path());
    ASSERT_TRUE(first.Claim());
    QByteArray received;
    first.OnCommand = [&](const QByteArray& APayload) {
        received = APayload;
        return EncodeReply({TChannelReply::NotBusy, {ecDone, "Office\n", {}, {}}});
    };
    TSingleInstance second(folder.path());
    EXPECT_EQ(second.ClaimForCommand(), TSingleInstance::WindowRuns);
    QByteArray reply;
    TSingleInstance::TAskResult result = TSingleInstance::TimedOut;
    bool done = false;
    std::thread asker([&] {
        result = second.Ask("{\"command\":\"list\"}", reply, 5000);
        done = true;
    });
    EXPECT_TRUE(ProcessUntil([&] { return done; }));
    asker.join();
    EXPECT_EQ(result, TSingleInstance::Answered);
    EXPECT_EQ(received, "{\"command\":\"list\"}");
    EXPECT_EQ(DecodeReply(reply)->Reply.Out, "Office\n");
}

// A command that works on the settings itself holds the claim; a window that starts meanwhile
// waits for it instead of giving up.
TEST(SingleInstance, AWindowStartingWhileACommandWorksWaitsForIt) {
    TestApp();
    QTemporaryDir folder;
    TSingleInstance command(folder.path());
    ASSERT_EQ(command.ClaimForCommand(), TSingleInstance::CommandClaimed);
    TSingleInstance other(folder.path());
    EXPECT_EQ(other.ClaimForCommand(), TSingleInstance::CommandRuns);
    std::thread done([&] {
        QThread::msleep(300);
        command.Release();
    });
    TSingleInstance window(folder.path());
    EXPECT_TRUE(window.Claim());
    done.join();
    EXPECT_EQ(other.ClaimForCommand(), TSingleInstance::WindowRuns);
}

// Only the user's own processes reach the instance: a folder others can write to gets no socket.
TEST(SingleInstance, AFolderOthersCanWriteToGetsNoChannel) {
    TestApp();
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::WriteOther |
                                                         QFile::ExeOther));
    TSingleInstance first(folder.path());
    EXPECT_TRUE(first.Claim());
    EXPECT_FALSE(QFile::exists(folder.filePath("zentrio-instance")));
    TSingleInstance second(folder.path());
    QByteArray reply;
    EXPECT_EQ(second.Ask("{\"command\":\"list\"}", reply, 1000), TSingleInstance::NoChannel);
}

// A process of another user that reaches the socket (here it is opened to everyone on purpose)
// gets no answer and is never heard: the connection ends before a byte is read.
TEST(SingleInstance, AnotherUsersProcessIsNotHeard) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TestApp();
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther));
    TSingleInstance first(folder.path());
    ASSERT_TRUE(first.Claim());
    int commands = 0;
    first.OnCommand = [&](const QByteArray&) {
        ++commands;
        return EncodeReply({TChannelReply::NotBusy, {ecDone, "secret\n", {}, {}}});
    };
    const QByteArray socketPath = QFile::encodeName(folder.filePath("zentrio-instance"));
    ASSERT_EQ(::chmod(socketPath.constData(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
        if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        const QByteArray frame = Frame("command", "{\"command\":\"list\"}");
        (void)!::write(client, frame.constData(), size_t(frame.size()));
        char buffer[64];
        // Nothing but the end (or the reset) of the connection.
        ::_exit(::read(client, buffer, sizeof buffer) <= 0 ? 0 : 4);
    }
    int status = -1;
    bool ended = false;
    EXPECT_TRUE(
        ProcessUntil([&] { return ended = ended || ::waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user's process was answered";
    EXPECT_EQ(commands, 0);
}

// The commands on the program's model, as the running instance or the command carries them out.
class Commands : public AppFixture {
protected:
    std::vector<TProfileRow> Profiles() const override {
        return {{"Office", kEth0, "192.0.2.10", "255.255.255.0", false},
                {"Home", kEth1, "", "", true},
                {"Twin", kEth0, "192.0.2.20", "255.255.255.0", false},
                {"Twin", "", "192.0.2.21", "255.255.255.0", false}};
    }
    TCommandReply Run(TCliCommand::TKind AKind, const QString& ATarget = {},
                      const QByteArray& AImport = {}, bool AReplace = false) {
        TChannelCommand command;
        command.Command.Kind = AKind;
        command.Command.Target = ATarget;
        command.Command.File = QStringLiteral("in.xml");
        command.Command.Replace = AReplace;
        command.ImportData = AImport;
        const auto decoded = DecodeCommand(EncodeCommand(command));
        EXPECT_TRUE(decoded);
        return decoded ? CarryOut(*decoded) : TCommandReply{};
    }
    static QString Guid(int ANumber) {
        return QStringLiteral("{00000000-0000-0000-0000-00000000000%1}").arg(ANumber);
    }
};

TEST_F(Commands, ListGivesNameGuidAdapterAndTheProfileInForce) {
    WindowsRegistryLayout::Interface values;
    values.ipAddress = {"192.0.2.10"};
    values.subnetMask = {"255.255.255.0"};
    FLayout.SetInterface(kEth0, values);
    Model().Items(3)->SetName(QStringLiteral("Twin\twith\na tab"));
    const TCommandReply reply = Run(TCliCommand::List);
    EXPECT_EQ(reply.ExitCode, ecDone);
    EXPECT_EQ(reply.Out, "Office\t" + Guid(1) + "\teth-a\t*\n" + "Home\t" + Guid(2) +
                             "\teth-b\t\n" + "Twin\t" + Guid(3) + "\teth-a\t\n" +
                             "Twin with a tab\t" + Guid(4) + "\t\t\n");
    EXPECT_TRUE(reply.Err.isEmpty());
}

struct SwitchCase {
    const char* label;
    QString target;
    bool admin;
    int exitCode;
    const char* error; // a part of standard error; empty for none
    int runs;          // of the tool
};

void PrintTo(const SwitchCase& ACase, std::ostream* AOut) {
    *AOut << ACase.label;
}

class CommandsSwitch : public Commands, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CommandsSwitch, SwitchesAsTheSwitchCommandDoes) {
    const SwitchCase& c = GetParam();
    SetAdmin(c.admin);
    const TCommandReply reply = Run(TCliCommand::Switch, c.target);
    EXPECT_EQ(reply.ExitCode, c.exitCode) << c.label;
    EXPECT_TRUE(reply.Out.isEmpty()) << c.label;
    if (*c.error) {
        EXPECT_TRUE(reply.Err.contains(QString::fromUtf8(c.error))) << reply.Err.toStdString();
    } else {
        EXPECT_TRUE(reply.Err.isEmpty()) << reply.Err.toStdString();
    }
    EXPECT_EQ(FNetsh.Runs().size(), c.runs) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    App, CommandsSwitch,
    ::testing::Values(
        SwitchCase{"by name", "Home", true, ecDone, "", 1},
        SwitchCase{"by GUID, braces left out", "00000000-0000-0000-0000-000000000002", true, ecDone,
                   "", 1},
        SwitchCase{"no such profile", "Nowhere", true, ecUsage, "No profile is named \"Nowhere\"",
                   0},
        SwitchCase{"a shared name", "Twin", true, ecUsage,
                   "{00000000-0000-0000-0000-000000000003}, {00000000-0000-0000-0000-000000000004}",
                   0},
        SwitchCase{"a shared name, one of them by GUID", "{00000000-0000-0000-0000-000000000003}",
                   true, ecDone, "", 1},
        SwitchCase{"no adapter", "{00000000-0000-0000-0000-000000000004}", true, ecFailed,
                   "is not present here", 0},
        SwitchCase{"no rights", "Home", false, ecFailed,
                   "This user may not change the network settings", 0}));

// Profile and adapter names with every awkward character, from the program's arguments through
// the channel to the running window and on to the tool: the profile named is the one switched,
// and the adapter's name reaches the tool as one argument, as it is.
class CommandsAwkwardNames : public Commands {
protected:
    static constexpr const char* kAdapter = "LAN \"2\" \\\\srv\\ -x $(id) \u00fc";
    std::pair<const char*, const char*> AdapterNames() const override {
        return {kAdapter, "eth-b"};
    }
    std::vector<TProfileRow> Profiles() const override {
        return {{"Office \"Main\"", kEth0, "192.0.2.11", "255.255.255.0", false},
                {"Office \\\"Main\\\"", kEth0, "192.0.2.12", "255.255.255.0", false},
                {"C:\\path\\", kEth0, "192.0.2.13", "255.255.255.0", false},
                {"\\", kEth0, "192.0.2.14", "255.255.255.0", false},
                {"-minimized", kEth0, "192.0.2.15", "255.255.255.0", false},
                {"--list", kEth0, "192.0.2.16", "255.255.255.0", false},
                {"B\u00fcro \u7f51\u7edc \U0001F6F0", kEth0, "192.0.2.17", "255.255.255.0", false},
                {"'a' & b; `id` | > *", kEth0, "192.0.2.18", "255.255.255.0", false},
                {"  blanks  ", kEth0, "192.0.2.19", "255.255.255.0", false},
                {"Office", kEth1, "", "", true}};
    }
};

TEST_F(CommandsAwkwardNames, EachIsSwitchedByItsNameAndTheToolGetsTheAdapterAsOneArgument) {
    const QString adapter = QString::fromUtf8(kAdapter);
    for (const TProfileRow& row : Profiles()) {
        if (row.AutoIp)
            continue;
        const QString name = QString::fromUtf8(row.Name);
        SCOPED_TRACE(row.Name);
        const TCliParse parse = ParseCommandLine({QStringLiteral("--switch=") + name});
        ASSERT_TRUE(parse.Error.isEmpty()) << parse.Error.toStdString();
        ASSERT_EQ(parse.Command.Kind, TCliCommand::Switch);
        FNetsh.ClearRuns();
        const TCommandReply reply = Run(TCliCommand::Switch, parse.Command.Target);
        EXPECT_EQ(reply.ExitCode, ecDone) << reply.Err.toStdString();
        const QList<QStringList> runs = FNetsh.RunArguments();
        ASSERT_FALSE(runs.isEmpty());
        EXPECT_EQ(runs.first(),
                  (QStringList{"interface", "ip", "set", "address", adapter, "static",
                               QString::fromUtf8(row.Address), "255.255.255.0", "none"}));
        for (const QStringList& run : runs)
            EXPECT_EQ(run.value(4), adapter) << run.join('|').toStdString();
    }
}

TEST_F(Commands, AFailedSwitchPrintsTheWarningsText) {
    FNetsh.Answer(1, "The interface \"eth-b\" does not exist.\n");
    const TCommandReply reply = Run(TCliCommand::Switch, QStringLiteral("Home"));
    EXPECT_EQ(reply.ExitCode, ecFailed);
    EXPECT_EQ(reply.Err,
              BrenvoStrings().IncorrectIPProfile() + "\nThe interface \"eth-b\" does not exist.\n");
    EXPECT_FALSE(Model().Items(1)->Applying());
}

TEST_F(Commands, ExportAndImportGoThroughTheModel) {
    TChannelCommand exportCommand;
    exportCommand.Command.Kind = TCliCommand::Export;
    exportCommand.Command.Targets = {"Office", Guid(2)};
    const TCommandReply exported = CarryOut(exportCommand);
    ASSERT_EQ(exported.ExitCode, ecDone) << exported.Err.toStdString();
    const auto document = ReadProfilesDocument(exported.Document, "export");
    ASSERT_EQ(document.size(), 2u);
    EXPECT_EQ(document[1]->Name(), "Home");

    exportCommand.Command.Targets = {"Twin"};
    EXPECT_EQ(CarryOut(exportCommand).ExitCode, ecUsage);

    Model().Delete(Model().Items(1));
    TCommandReply imported = Run(TCliCommand::Import, {}, exported.Document);
    EXPECT_EQ(imported.ExitCode, ecDone);
    EXPECT_EQ(imported.Err, BrenvoStrings().CliKept().arg("Office") + "\n");
    EXPECT_EQ(ProfileNames(), QStringList({"Office", "Twin", "Twin", "Home"}));
    EXPECT_EQ(DocumentNames(), ProfileNames());

    imported = Run(TCliCommand::Import, {}, exported.Document, true);
    EXPECT_EQ(imported.ExitCode, ecDone);
    EXPECT_TRUE(imported.Err.isEmpty()) << imported.Err.toStdString();

    const QStringList before = ProfileNames();
    imported = Run(TCliCommand::Import, {}, "<Root><Brenvo><Profiles><Item><Name>x</Name>");
    EXPECT_EQ(imported.ExitCode, ecFailed);
    EXPECT_TRUE(imported.Err.startsWith(BrenvoStrings().ImportFailed()));
    EXPECT_EQ(ProfileNames(), before);
}

// The running window takes one switch at a time, and no import under an open dialog.
TEST_F(Commands, TheRunningWindowSaysWhenItCannotTakeACommandNow) {
    TChannelCommand list;
    list.Command.Kind = TCliCommand::List;
    TChannelCommand import;
    import.Command.Kind = TCliCommand::Import;
    import.Command.File = QStringLiteral("in.xml");
    import.ImportData = "<Root/>";
    int shown = 0;
    const auto refresh = [&] { ++shown; };

    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(ProcessUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    EXPECT_EQ(DecodeReply(AnswerCommand(EncodeCommand(import), refresh))->Busy,
              TChannelReply::DialogOpen);
    EXPECT_EQ(DecodeReply(AnswerCommand(EncodeCommand(list), refresh))->Busy,
              TChannelReply::NotBusy);
    dialog.hide();

    // While a switch runs, another command comes back later.
    std::optional<TChannelReply> during;
    FNetsh.ClearRuns();
    Model().SetOnStartWork(
        [&](void*) { during = DecodeReply(AnswerCommand(EncodeCommand(list), refresh)); });
    Run(TCliCommand::Switch, QStringLiteral("Home"));
    ASSERT_TRUE(during);
    EXPECT_EQ(during->Busy, TChannelReply::Working);

    const auto answered = DecodeReply(AnswerCommand(EncodeCommand(import), refresh));
    EXPECT_EQ(answered->Busy, TChannelReply::NotBusy);
    EXPECT_EQ(answered->Reply.ExitCode, ecFailed); // no profiles in that file
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(DecodeReply(AnswerCommand("{\"command\":\"format\"}", refresh))->Reply.ExitCode,
              ecUsage);
}

} // namespace
