/*
 * Carries out a command given on the command line, with no window. RunCommandLine sets up a core
 * application, the modules and the saved language. Run then parses the arguments, answers help and
 * version itself, reads an import file and hands the command to Dispatch. Dispatch either takes
 * the single-instance claim and runs the command here through CarryOut on a freshly loaded model,
 * or sends it over the channel to a running window, whose AnswerCommand calls the same CarryOut.
 * An export's document comes back in the reply, this process writes it to its file, and teardown
 * then releases the localizer, model, settings and modules in a fixed order.
 */
#include "uCommandLineRun.h"

#include "Localizer.Localizer.h"
#include "OvVersion.h"
#include "iIpApp.Impl.h"
#include "uBrenvo.Strings.h"
#include "uIpProfiles.h"
#include "uModuleManager.h"
#include "uProfileCommands.h"
#include "uProfileSwitch.h"
#include "uSettings.h"
#include "uSingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>

namespace {

// Both waits are in milliseconds: 120000 is two minutes of retrying the claim, and 10 * 60 * 1000
// is ten minutes for a single answer.
constexpr int ClaimWaitMs = 120000;          // for another command, or a window that starts
constexpr int AnswerWaitMs = 10 * 60 * 1000; // a switch may wait for the user to authenticate

// Builds a reply with no standard output and AText as the error text; the appended line break
// keeps the rule that each line of Err ends with one.
TCommandReply Failure(int AExitCode, const QString& AText) {
    TCommandReply reply;
    reply.ExitCode = AExitCode;
    reply.Err = AText + u'\n';
    return reply;
}

// Writes the UTF-8 bytes as they are, adding no line break, so callers supply their own; an empty
// text writes nothing.
void Print(FILE* AStream, const QString& AText) {
    const QByteArray bytes = AText.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), AStream);
}

// The saved language for the texts; read without touching the settings file (a damaged one is
// left where it is), and any failure leaves the built-in texts.
void ApplySavedLanguage() {
    // A local settings object, separate from the shared one that CarryOutHere loads later.
    TIpSettings settings;
    settings.SetMoveDamagedFile(false);
    try {
        settings.Load();
        if (settings.Lang().isEmpty())
            return;
        // The localizer is created only when a language is saved; RunCommandLine calls
        // FreeLocalizerInstance at the end either way.
        CreateLocalizerInstance();
        LocalizerInstance()->LoadLocale(settings.Lang(), false);
        LocalizerInstance()->LocalizeStrings(&BrenvoStrings());
    } catch (...) {
    }
}

// No Zentrio runs and this process holds the claim: the settings are read now and written by
// an import.
TCommandReply CarryOutHere(const TChannelCommand& ACommand) {
    // Uses the shared settings object with damaged files left in place and auto-save off, so the
    // file changes only when a command writes it.
    TIpSettings* settings = IpSettings();
    settings->SetMoveDamagedFile(false);
    settings->SetAutoSave(false);
    settings->Load();
    // A load error ends the command here, naming the file and the error, before any model is built
    // on those settings.
    if (!settings->LoadError().isEmpty())
        return Failure(ecFailed, BrenvoStrings().CliSettingsUnreadable().arg(
                                     settings->FileName(), settings->LoadError()));
    // The model lives for this one command only; FreeIpApp releases it before the reply is
    // returned.
    CreateIpApp({settings, {}});
    TCommandReply reply = CarryOut(ACommand);
    FreeIpApp();
    return reply;
}

// Through the running Zentrio, or here when none runs.
TCommandReply Dispatch(const TChannelCommand& ACommand) {
    const TBrenvoStrings& strings = BrenvoStrings();
    TSingleInstance instance;
    // One deadline covers the whole loop, so time spent on answers of Working, or on a window not
    // yet listening, counts against it too.
    const QDeadlineTimer deadline(ClaimWaitMs);
    // waitingFor holds the message for the last reason the loop had to wait and is reported when
    // the deadline expires; for example, a window that kept answering Working ends with
    // CliNoAnswer.
    QString waitingFor = strings.CliStillRunning();
    for (;;) {
        // Each pass tries the claim again: CommandClaimed runs the command here, CommandRuns means
        // another command-line run holds it, and WindowRuns sends the command to the window.
        switch (instance.ClaimForCommand()) {
        case TSingleInstance::CommandClaimed:
            return CarryOutHere(ACommand);
        case TSingleInstance::CommandRuns:
            waitingFor = strings.CliStillRunning();
            break;
        case TSingleInstance::WindowRuns: {
            QByteArray payload;
            // The deadline is checked only between attempts, so a single request may run well past
            // the two minutes.
            switch (instance.Ask(EncodeCommand(ACommand), payload, AnswerWaitMs)) {
            case TSingleInstance::Answered: {
                // A reply that fails its field checks is reported like no answer at all.
                const std::optional<TChannelReply> reply = DecodeReply(payload);
                if (!reply)
                    return Failure(ecFailed, strings.CliNoAnswer());
                // Only Working leads back into the loop; an import refused under an open dialog
                // fails at once.
                if (reply->Busy == TChannelReply::DialogOpen)
                    return Failure(ecFailed, strings.CliBusy());
                if (reply->Busy == TChannelReply::NotBusy)
                    return reply->Reply;
                waitingFor = strings.CliNoAnswer(); // working: it answers a moment later
                break;
            }
            case TSingleInstance::Closed:
                return Failure(ecFailed, strings.CliOldInstance());
            case TSingleInstance::TimedOut:
            case TSingleInstance::NoChannel:
                return Failure(ecFailed, strings.CliNoAnswer());
            case TSingleInstance::NotListening:
                waitingFor = strings.CliNoAnswer(); // starting, or gone
                break;
            }
            break;
        }
        }
        // With time left, the loop sleeps 200 ms and tries again, so about 600 attempts fit in the
        // two minutes when each returns quickly.
        if (deadline.hasExpired())
            return Failure(ecFailed, waitingFor);
        QThread::msleep(200);
    }
}

int Run(const QStringList& AArguments) {
    const TBrenvoStrings& strings = BrenvoStrings();
    const TCliParse parse = ParseCommandLine(AArguments);
    // A parse error prints with the program prefix and exits with the usage code 2; help and
    // version never touch the claim or the settings.
    if (!parse.Error.isEmpty()) {
        Print(stderr, QStringLiteral("zentrio: ") + parse.Error + u'\n');
        return ecUsage;
    }
    const TCliCommand& command = parse.Command;
    if (command.Kind == TCliCommand::Help) {
        Print(stdout, strings.CliHelp() + u'\n');
        return ecDone;
    }
    if (command.Kind == TCliCommand::Version) {
        Print(stdout, QStringLiteral("Zentrio %1\n").arg(AppVersionToStr(RunningAppVersion())));
        return ecDone;
    }
    // This process reads the import file before dispatch, so the bytes travel to whichever
    // instance carries the command out; a read failure exits with code 1 without contacting any
    // instance.
    TChannelCommand request{command, {}};
    if (command.Kind == TCliCommand::Import) {
        try {
            request.ImportData = ReadProfilesFile(command.File);
        } catch (const Exception& error) {
            Print(stderr, strings.ImportFailed() + u'\n' + error.Message() + u'\n');
            return ecFailed;
        }
    }
    TCommandReply reply = Dispatch(request);
    // An export comes back as a document and this process writes the file; a write failure
    // replaces the whole reply, dropping its output, with code 1.
    if (command.Kind == TCliCommand::Export && reply.ExitCode == ecDone) {
        try {
            WriteProfilesFile(command.File, reply.Document);
        } catch (const Exception& error) {
            reply = Failure(ecFailed, strings.ExportFailed() + u'\n' + error.Message());
        }
    }
    // Both streams are printed even when empty, since Print then writes nothing.
    Print(stdout, reply.Out);
    Print(stderr, reply.Err);
    return reply.ExitCode;
}

} // namespace

// Decodes argv in the local 8-bit encoding, skipping the program name, and parses it as Run will;
// a parse error also counts as a command line, so that Run reports it instead of a window opening.
bool IsCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCliParse parse = ParseCommandLine(arguments);
    return !parse.Error.isEmpty() || parse.Command.Kind != TCliCommand::Window;
}

int RunCommandLine(int argc, char** argv) {
    // No display: the core application only.
    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Zentrio"));
    // Stays 1 when an exception escapes before Run returns.
    int exitCode = ecFailed;
    try {
        ModuleManagerStartup();
        ApplySavedLanguage();
        exitCode = Run(application.arguments().mid(1));
    } catch (const Exception& error) {
        Print(stderr, QStringLiteral("zentrio: ") + error.Message() + u'\n');
    } catch (const std::exception& error) {
        Print(stderr, QStringLiteral("zentrio: ") + QString::fromLocal8Bit(error.what()) + u'\n');
    }
    // Teardown runs whether Run returned or threw a caught exception; auto-save is switched off
    // again right before FinalizeIpSettings in both paths.
    FreeLocalizerInstance();
    FreeIpApp();
    IpSettings()->SetAutoSave(false);
    FinalizeIpSettings();
    ModuleManagerShutdown();
    FreeBrenvoStrings();
    return exitCode;
}

// Runs one profile command on whichever process's model exists; with no model it answers like an
// unreachable instance, a model exception becomes a code-1 reply, and any kind besides the four
// profile commands gets code 2.
TCommandReply CarryOut(const TChannelCommand& ACommand) {
    TIpApp* app = IpApp();
    if (!app)
        return Failure(ecFailed, BrenvoStrings().CliNoAnswer());
    const TCliCommand& command = ACommand.Command;
    try {
        switch (command.Kind) {
        case TCliCommand::List:
            return ListProfiles(*app);
        case TCliCommand::Switch:
            return SwitchToProfile(*app, command.Target);
        case TCliCommand::Export:
            return ExportProfilesDocument(*app, command.Targets);
        case TCliCommand::Import:
            return ImportProfilesCommand(*app, ACommand.ImportData, command.File, command.Replace);
        default:
            break;
        }
    } catch (const Exception& error) {
        return Failure(ecFailed, error.Message());
    }
    return Failure(ecUsage, BrenvoStrings().CliOneCommand());
}

QByteArray AnswerCommand(const QByteArray& APayload,
                         const std::function<void()>& AProfilesChanged) {
    // A payload that fails decoding gets a usage reply marked NotBusy, so the sender stops waiting
    // instead of retrying.
    const std::optional<TChannelCommand> command = DecodeCommand(APayload);
    if (!command)
        return EncodeReply(
            {TChannelReply::NotBusy,
             Failure(ecUsage, QStringLiteral("The command did not come through intact."))});
    TIpApp* app = IpApp();
    // One switch at a time; an import never under an open dialog, which may hold a profile.
    if (!app || SwitchRunning() || app->Profiles()->WorkingProfile())
        return EncodeReply({TChannelReply::Working, {}});
    // Only an import checks for a modal widget; list, switch and export go ahead under an open
    // dialog.
    const bool import = command->Command.Kind == TCliCommand::Import;
    if (import && QApplication::activeModalWidget())
        return EncodeReply({TChannelReply::DialogOpen, {}});
    TChannelReply reply{TChannelReply::NotBusy, CarryOut(*command)};
    // The window is told after every import that CarryOut returns from, including one whose reply
    // carries a failure code.
    if (import && AProfilesChanged)
        AProfilesChanged();
    return EncodeReply(reply);
}
