/*
 * Carries out the list, switch, export and import commands on TIpApp's profiles, each returning a
 * TCommandReply with Out, Err and ExitCode for the caller to report. Names or GUIDs are resolved
 * by ResolveProfile, which fails with ecUsage unless exactly one profile matches. Import runs
 * through ImportIntoApp, which asks about replacing, imports and saves. ImportProfilesCommand
 * answers that question from its flag and turns the outcome into messages.
 */
#include "uProfileCommands.h"

#include "iIpApp.h"
#include "uIpProfiles.h"
#include "uBrenvo.Strings.h"
#include "uModuleManager.h"
#include "uProfileLookup.h"
#include "uProfileSwitch.h"
#include "uSettings.h"

namespace {

// A field of a --list line: tabs and line breaks would break the line into other fields.
QString Field(QString AText) {
    // Other_Control covers tab, newline and carriage return. The Unicode line and paragraph
    // separators fall outside it, so they are checked on their own. Each becomes a space, e.g.
    // "Home\tOffice" becomes "Home Office".
    for (QChar& ch : AText)
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator ||
            ch == QChar::ParagraphSeparator)
            ch = u' ';
    return AText;
}

// Appends a newline only when one is missing, so a message that already ends in one is not
// doubled.
QString Line(const QString& AText) {
    return AText.endsWith(u'\n') ? AText : AText + u'\n';
}

TCommandReply Failure(int AExitCode, const QString& AText) {
    TCommandReply reply;
    reply.ExitCode = AExitCode;
    reply.Err = Line(AText);
    return reply;
}

// The one profile ANameOrGuid names; otherwise AFailure says why (exit 2).
TIpProfile* ResolveProfile(TIpApp& AApp, const QString& ANameOrGuid, TCommandReply& AFailure) {
    const QList<TIpProfile*> found = FindProfiles(*AApp.Profiles(), ANameOrGuid);
    // Zero or several matches fail. With several, the error lists their GUIDs joined by ", " so
    // the user can repeat the command with one of them.
    if (found.size() == 1)
        return found.first();
    if (found.isEmpty()) {
        AFailure = Failure(ecUsage, BrenvoStrings().CliNoProfile().arg(ANameOrGuid));
    } else {
        QStringList guids;
        for (const TIpProfile* profile : found)
            guids << profile->Guid();
        AFailure = Failure(ecUsage, BrenvoStrings().CliSharedName().arg(
                                        ANameOrGuid, guids.join(QStringLiteral(", "))));
    }
    return nullptr;
}

QStringList NamesOf(const TIpProfiles& AProfiles, const QStringList& AGuids) {
    QStringList names;
    for (const QString& guid : AGuids)
        if (const TIpProfile* profile = AProfiles.FindByGUID(guid))
            names << profile->Name();
    return names;
}

} // namespace

TCommandReply ListProfiles(TIpApp& AApp) {
    TCommandReply reply;
    const TIpProfiles& profiles = *AApp.Profiles();
    // Lines follow model order, e.g. "Office<TAB>{guid}<TAB>eth0<TAB>*" for the active profile. A
    // profile without an adapter gets an empty third field.
    for (int i = 0; i < profiles.Count(); ++i) {
        TIpProfile* profile = profiles.Items(i);
        const QString adapter = profile->Adapter() ? profile->Adapter()->Name() : QString();
        reply.Out += QStringList{Field(profile->Name()), Field(profile->Guid()), Field(adapter),
                                 profile->IsActive() ? QStringLiteral("*") : QString()}
                         .join(u'\t') +
                     u'\n';
    }
    return reply;
}

TCommandReply SwitchToProfile(TIpApp& AApp, const QString& ANameOrGuid) {
    TCommandReply reply;
    // A failed resolution has already written its error into reply, which is returned unchanged.
    TIpProfile* profile = ResolveProfile(AApp, ANameOrGuid, reply);
    if (!profile)
        return reply;
    // The rights the Switch command asks for.
    if (!gSystemUtils->IsAdmin())
        return Failure(ecFailed, BrenvoStrings().CliNoRights().arg(
                                     RightsMissingText(os::CurrentNetworkChangeRights())));
    if (!profile->Adapter())
        return Failure(ecFailed, BrenvoStrings().CliNoAdapter().arg(profile->Name()));
    const QString failure = SwitchProfileReporting(*profile);
    // The warning uses \r\n line breaks; they become \n for the terminal's standard error.
    if (!failure.isEmpty())
        return Failure(ecFailed,
                       QString(failure).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return reply;
}

TCommandReply ExportProfilesDocument(TIpApp& AApp, const QStringList& ANamesOrGuids) {
    TCommandReply reply;
    QList<const TIpProfile*> chosen;
    const TIpProfiles& profiles = *AApp.Profiles();
    // With no names, every profile is chosen. Otherwise the first name that fails to resolve stops
    // the export with its error, and a profile named twice, by name and by GUID, is exported once.
    if (ANamesOrGuids.isEmpty())
        for (int i = 0; i < profiles.Count(); ++i)
            chosen << profiles.Items(i);
    for (const QString& nameOrGuid : ANamesOrGuids) {
        TIpProfile* profile = ResolveProfile(AApp, nameOrGuid, reply);
        if (!profile)
            return reply;
        if (!chosen.contains(profile))
            chosen << profile;
    }
    try {
        reply.Document = ProfilesDocument(chosen);
    } catch (const Exception& error) {
        return Failure(ecFailed, BrenvoStrings().ExportFailed() + u'\n' + error.Message());
    }
    return reply;
}

TImportOutcome ImportIntoApp(TIpApp& AApp, std::vector<std::unique_ptr<TIpProfileImpl>> AImported,
                             const TAskReplace& AAsk) {
    TImportOutcome outcome;
    bool replace = false;
    // AAsk is consulted only when imported profiles collide with ones here. Cancel returns before
    // anything is imported or saved, and Keep leaves replace false.
    const QStringList here = ProfilesToReplace(AImported, *AApp.Profiles());
    if (!here.isEmpty()) {
        const TReplaceAnswer answer = AAsk(NamesOf(*AApp.Profiles(), here));
        if (answer == TReplaceAnswer::Cancel) {
            outcome.Cancelled = true;
            return outcome;
        }
        replace = answer == TReplaceAnswer::Replace;
    }
    outcome.Result =
        ImportProfiles(std::move(AImported), *AApp.Profiles(), *AApp.Adapters(), replace);
    // Written here, once, and a failure told to the caller (who may have no window for it).
    AApp.Store()->SaveAdapters();
    AApp.Store()->SaveProfiles();
    try {
        // Only the settings save is caught. Whatever SaveAdapters or SaveProfiles raise propagates
        // to the caller.
        IpSettings()->Save();
    } catch (const Exception& error) {
        outcome.SaveError = error.Message();
    }
    return outcome;
}

TCommandReply ImportProfilesCommand(TIpApp& AApp, const QByteArray& AData, const QString& ASource,
                                    bool AReplace) {
    const TBrenvoStrings& strings = BrenvoStrings();
    TImportOutcome outcome;
    try {
        // The flag answers the replace question without asking. Exceptions from reading the
        // document and from ImportIntoApp both end in the import-failed message.
        outcome = ImportIntoApp(AApp, ReadProfilesDocument(AData, ASource), [AReplace](auto&) {
            return AReplace ? TReplaceAnswer::Replace : TReplaceAnswer::Keep;
        });
    } catch (const Exception& error) {
        return Failure(ecFailed, strings.ImportFailed() + u'\n' + error.Message());
    }
    TCommandReply reply;
    // Kept names and unbound profiles are warnings on standard error that leave the exit code at
    // success. Only a failed save sets ecFailed.
    for (const QString& name : outcome.Result.Kept)
        reply.Err += Line(strings.CliKept().arg(name));
    if (!outcome.Result.Unbound.isEmpty())
        reply.Err +=
            Line(strings.ImportUnbound().arg(outcome.Result.Unbound.join(QStringLiteral(", "))));
    if (!outcome.SaveError.isEmpty()) {
        reply.ExitCode = ecFailed;
        reply.Err += Line(strings.ImportNotSaved() + u'\n' + outcome.SaveError);
    }
    return reply;
}
