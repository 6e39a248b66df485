#pragma once
// The profile commands of the command line, carried out on the application's model: by the
// command itself when no Zentrio runs, else by the running one. And the import both the window
// and the command line make.
#include "uCommandReply.h"
#include "uProfileTransfer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TIpApp;

// One line per profile: name, GUID, adapter name and "*" when in force, separated by tabs.
TCommandReply ListProfiles(TIpApp& AApp);
// Switches as the Switch command does; nothing on success, the warning's text on failure.
TCommandReply SwitchToProfile(TIpApp& AApp, const QString& ANameOrGuid);
// The document of the profiles named (all when none are).
TCommandReply ExportProfilesDocument(TIpApp& AApp, const QStringList& ANamesOrGuids);
// Imports the document; with AReplace, profiles here with the same GUID are replaced.
TCommandReply ImportProfilesCommand(TIpApp& AApp, const QByteArray& AData, const QString& ASource,
                                    bool AReplace);

enum class TReplaceAnswer { Replace, Keep, Cancel };
// Asked before profiles here are replaced; ANames are theirs.
using TAskReplace = std::function<TReplaceAnswer(const QStringList& ANames)>;

struct TImportOutcome {
    bool Cancelled = false;
    TImportResult Result;
    QString SaveError; // why the settings file could not be written; empty when it was
};

// Adds the imported profiles to the model and writes the settings file (once; a failure is
// returned, not shown). Raises what reading the adapters raises.
TImportOutcome ImportIntoApp(TIpApp& AApp, std::vector<std::unique_ptr<TIpProfileImpl>> AImported,
                             const TAskReplace& AAsk);
