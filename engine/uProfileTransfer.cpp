/*
 * Exports profiles, with the adapters they are bound to, as a UTF-8 XML document written in one
 * commit, and imports such documents. Reading caps the size, deserializes into the same structure
 * the settings use, checks every item and turns it into profiles. Importing then merges them into
 * the list by GUID, letter case ignored, either keeping or replacing the profiles already there,
 * and binds each to an adapter by GUID. The result lists which profiles were added, replaced, kept
 * or left unbound.
 */
#include "uProfileTransfer.h"

#include "intf_Parvela.h"
#include "uBrenvoSettings.h"
#include "uDXMLSerializer.h"
#include "uIpAddress.h"
#include "uIpProfiles.StoreImpl.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace {

// The part of the settings document that holds adapters and profiles, under the same names.
class TProfilesDocument : public QObject {
    Q_OBJECT
    Q_PROPERTY(TBrenvoSettings* Brenvo READ Brenvo)
public:
    TBrenvoSettings* Brenvo() { return &FBrenvo; }

private:
    // Owned by the document; the serializer reaches it only through the property above.
    TBrenvoSettings FBrenvo;
};

// Counted in UTF-16 units, as QString::size counts them.
constexpr int cMaxNameLength = 256;

[[noreturn]] void TooLarge(const QString& ASource) {
    throw EProfilesFile(
        QStringLiteral("\"%1\" is larger than a profiles file can be (%2 bytes at most).")
            .arg(ASource)
            .arg(cMaxProfilesFileSize));
}

// Only the braced form with 8-4-4-4-12 hex digits, in either case, matches; a bare GUID fails.
bool IsGuid(const QString& AText) {
    static const QRegularExpression guid(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return guid.match(AText).hasMatch();
}

// A name the list, the tray menu and the command line can show: a visible character, no
// control characters, not endless.
QString NameProblem(const QString& AName) {
    if (AName.trimmed().isEmpty())
        return QStringLiteral("has no name");
    if (AName.size() > cMaxNameLength)
        return QStringLiteral("has a name longer than %1 characters").arg(cMaxNameLength);
    for (const QChar ch : AName)
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator ||
            ch == QChar::ParagraphSeparator)
            return QStringLiteral("has a control character in its name");
    // An empty result means the name is acceptable; the caller tests for emptiness.
    return {};
}

// Checks one item; an empty address text means none (0.0.0.0), as a hand-written file may
// leave elements out.
void CheckItem(TProfileSettings& AItem, int ANumber, QSet<QString>& AGuids) {
    // A blank name is reported by its 1-based position instead.
    const QString which = AItem.Name().trimmed().isEmpty()
                              ? QStringLiteral("Profile %1").arg(ANumber)
                              : QStringLiteral("The profile \"%1\"").arg(AItem.Name());
    // Name problems always use the position, since the name itself may be blank or unprintable.
    if (const QString problem = NameProblem(AItem.Name()); !problem.isEmpty())
        throw EProfilesFile(QStringLiteral("Profile %1 %2.").arg(ANumber).arg(problem));
    if (!IsGuid(AItem.Guid()))
        throw EProfilesFile(
            QStringLiteral("%1 has no valid GUID (\"%2\").").arg(which, AItem.Guid()));
    // Upper-cased so that GUIDs differing only in letter case count as duplicates; AGuids is
    // shared across all items of one file.
    if (AGuids.contains(AItem.Guid().toUpper()))
        throw EProfilesFile(
            QStringLiteral("The GUID %1 is in the file more than once.").arg(AItem.Guid()));
    AGuids.insert(AItem.Guid().toUpper());
    // An empty adapter GUID is allowed and means the profile is bound to no adapter.
    if (!AItem.AdapterGUID().isEmpty() && !IsGuid(AItem.AdapterGUID()))
        throw EProfilesFile(QStringLiteral("%1 has no valid adapter GUID (\"%2\").")
                                .arg(which, AItem.AdapterGUID()));
    for (const TProfileItemField& field : ProfileItemFields) {
        const QString value = (AItem.*field.Get)();
        if (value.isEmpty())
            (AItem.*field.Set)(QStringLiteral("0.0.0.0"));
        else if (!ParseIp(value))
            throw EProfilesFile(QStringLiteral("%1 has no valid %2 (\"%3\").")
                                    .arg(which, QLatin1String(field.Name), value));
    }
}

} // namespace

QByteArray ProfilesDocument(const QList<const TIpProfile*>& AProfiles) {
    TProfilesDocument document;
    QSet<QString> adapters;
    for (const TIpProfile* profile : AProfiles) {
        WriteProfileItem(*profile, *document.Brenvo()->Profiles()->Add());
        // The adapters go along by name and GUID, so the file says what each was bound to.
        const TIpAdapter* adapter = profile->Adapter();
        // Several profiles on one adapter add its item only once, compared by exact GUID.
        if (adapter && !adapters.contains(adapter->GUID())) {
            adapters.insert(adapter->GUID());
            TAdapterSettings* item = document.Brenvo()->Adapters()->Add();
            item->SetName(adapter->Name());
            item->SetGUID(adapter->GUID());
        }
    }
    TDXMLSerializer serializer(xeUtf8);
    serializer.Serialize(&document);
    return serializer.SaveToBytes();
}

void WriteProfilesFile(const QString& AFileName, const QByteArray& ADocument) {
    QSaveFile file(AFileName);
    // A short write counts as failure; QSaveFile replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(ADocument) != ADocument.size() ||
        !file.commit())
        throw EFileException(
            QStringLiteral("Unable to write \"%1\": %2").arg(AFileName, file.errorString()));
}

void ExportProfiles(const QList<const TIpProfile*>& AProfiles, const QString& AFileName) {
    WriteProfilesFile(AFileName, ProfilesDocument(AProfiles));
}

QByteArray ReadProfilesFile(const QString& AFileName) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EProfilesFile(
            QStringLiteral("Unable to read \"%1\": %2").arg(AFileName, file.errorString()));
    // Regular files that are too large are refused before anything is read.
    if (file.size() > cMaxProfilesFileSize)
        TooLarge(AFileName);
    // Read to one byte past the limit: a file that is not a regular file has no size.
    const QByteArray data = file.read(cMaxProfilesFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw EProfilesFile(
            QStringLiteral("Unable to read \"%1\": %2").arg(AFileName, file.errorString()));
    if (data.size() > cMaxProfilesFileSize)
        TooLarge(AFileName);
    return data;
}

std::vector<std::unique_ptr<TIpProfileImpl>> ReadProfilesDocument(const QByteArray& AData,
                                                                  const QString& ASourceName) {
    // The same cap holds for bytes that did not come through ReadProfilesFile.
    if (AData.size() > cMaxProfilesFileSize)
        TooLarge(ASourceName);
    TProfilesDocument document;
    try {
        TDXMLSerializer serializer(xeUtf8);
        serializer.LoadFromBytes(AData, ASourceName);
        serializer.Deserialize(&document);
    } catch (const Exception& error) {
        throw EProfilesFile(QStringLiteral("\"%1\" is not a profiles file Zentrio can read: %2")
                                .arg(ASourceName, error.Message()));
    }
    TProfilesSettings* items = document.Brenvo()->Profiles();
    if (items->Count() == 0)
        throw EProfilesFile(QStringLiteral("\"%1\" holds no profiles.").arg(ASourceName));
    QSet<QString> guids;
    std::vector<std::unique_ptr<TIpProfileImpl>> profiles;
    // Items are checked in order; the first bad one throws and no profile is returned.
    for (int i = 0; i < items->Count(); ++i) {
        CheckItem(*items->Items(i), i + 1, guids);
        profiles.push_back(ReadProfileItem(*items->Items(i)));
    }
    return profiles;
}

namespace {

// The profile here with the GUID, letter case ignored (identities differ in digits only).
TIpProfile* SameProfile(const TIpProfiles& AProfiles, const QString& AGuid) {
    // Returns the first match in list order.
    for (int i = 0; i < AProfiles.Count(); ++i)
        if (AProfiles.Items(i)->Guid().compare(AGuid, Qt::CaseInsensitive) == 0)
            return AProfiles.Items(i);
    return nullptr;
}

} // namespace

QStringList ProfilesToReplace(const std::vector<std::unique_ptr<TIpProfileImpl>>& AImported,
                              const TIpProfiles& AProfiles) {
    // The GUIDs are returned as spelled in the list here, not in the file.
    QStringList guids;
    for (const auto& profile : AImported)
        if (const TIpProfile* here = SameProfile(AProfiles, profile->Guid()))
            guids << here->Guid();
    return guids;
}

TImportResult ImportProfiles(std::vector<std::unique_ptr<TIpProfileImpl>> AImported,
                             TIpProfiles& AProfiles, TIpAdapters& AAdapters, bool AReplace) {
    // Adapters first: reading them again is the one step that can fail, and nothing of the
    // profiles has changed then.
    bool missing = false;
    // The short-circuit stops at the first profile whose adapter is unknown, so adapters are
    // refreshed at most once.
    for (const auto& profile : AImported)
        missing = missing || (!profile->AdapterGUID().isEmpty() &&
                              !AAdapters.FindByGUID(profile->AdapterGUID()));
    if (missing)
        AAdapters.Refresh();
    TImportResult result;
    for (auto& profile : AImported) {
        TIpProfile* here = SameProfile(AProfiles, profile->Guid());
        if (here && !AReplace) {
            // Reported under the name of the profile already here, which stays unchanged.
            result.Kept << here->Name();
            continue;
        }
        if (TIpAdapter* adapter = AAdapters.FindByGUID(profile->AdapterGUID())) {
            profile->SetAdapter(adapter);
        } else {
            if (!profile->AdapterGUID().isEmpty())
                result.Unbound << profile->Name();
            // The GUID is cleared, so a profile bound to no known adapter is stored unbound and no
            // later load binds it.
            profile->SetAdapterGUID({});
        }
        // Copied first, because the move below leaves profile empty.
        const QString name = profile->Name();
        if (!here) {
            // Add makes the list the owner and sets the profile's back-pointer.
            AProfiles.Add(std::move(profile));
            result.Added << name;
        } else if (AProfiles.Replace(here, std::move(profile))) {
            result.Replaced << name;
        } else {
            result.Kept << here->Name(); // being switched just now
            // The imported profile was not taken, so it is not reported as unbound.
            result.Unbound.removeOne(name);
        }
    }
    return result;
}

#include "uProfileTransfer.moc"
