#pragma once
// Profiles moved to another machine and back: a file in the settings document's own format
// (Root, Brenvo, Adapters and Profiles), so that a settings file can be imported too. A file
// from elsewhere is input from outside: it is read by the same bounded reader as the settings
// file and checked whole before anything changes.
#include "uExceptions.h"
#include "uIpProfiles.Impl.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A profiles file that cannot be read or used; nothing was changed.
class EProfilesFile : public Exception {
    using Exception::Exception;
};

// Larger files are no profiles files; they are refused unread.
inline constexpr qint64 cMaxProfilesFileSize = 4 * 1024 * 1024;

// The document holding the profiles, with the adapters they are bound to.
QByteArray ProfilesDocument(const QList<const TIpProfile*>& AProfiles);
// Writes a document to AFileName through a temporary file renamed over the old one;
// EFileException when it cannot be written.
void WriteProfilesFile(const QString& AFileName, const QByteArray& ADocument);
// The two in one.
void ExportProfiles(const QList<const TIpProfile*>& AProfiles, const QString& AFileName);

// The file's bytes, at most cMaxProfilesFileSize; EProfilesFile when it cannot be read.
QByteArray ReadProfilesFile(const QString& AFileName);

// The profiles of a document, in its order, unbound (AdapterGUID as the file says). Raises
// EProfilesFile with what is wrong: not a well-formed document within the reading rules, no
// profiles, a profile without a name or with characters no name holds, a GUID that is not one
// or is there twice, an address that is not dotted text.
std::vector<std::unique_ptr<TIpProfileImpl>> ReadProfilesDocument(const QByteArray& AData,
                                                                  const QString& ASourceName);

// What an import did.
struct TImportResult {
    QStringList Added;    // names
    QStringList Replaced; // names
    QStringList Kept;     // names of profiles here that the file would have replaced
    QStringList Unbound;  // names of imported profiles whose adapter is not here
};

// The GUIDs of the profiles here that imported profiles would replace.
QStringList ProfilesToReplace(const std::vector<std::unique_ptr<TIpProfileImpl>>& AImported,
                              const TIpProfiles& AProfiles);

// Adds the imported profiles to AProfiles; a profile here with the same GUID is replaced in its
// place when AReplace is set and kept otherwise. Each keeps its adapter binding when that
// adapter is here (in AAdapters, which is read again from the system once if needed), and is
// left without one otherwise.
TImportResult ImportProfiles(std::vector<std::unique_ptr<TIpProfileImpl>> AImported,
                             TIpProfiles& AProfiles, TIpAdapters& AAdapters, bool AReplace);
