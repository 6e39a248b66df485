/*
 * Turns what a user typed into matching profiles, trying it first as a GUID and then as an exact
 * name.
 */
#include "uProfileLookup.h"

#include "uIpProfiles.h"

namespace {

QString Braced(const QString& AText) {
    return AText.startsWith(u'{') ? AText : u'{' + AText + u'}';
}

} // namespace

QList<TIpProfile*> FindProfiles(const TIpProfiles& AProfiles, const QString& ANameOrGuid) {
    // Braces are added when missing: "abc" and "{abc}" both become "{abc}"; a profile without a
    // GUID is never matched this way.
    const QString guid = Braced(ANameOrGuid.trimmed());
    for (int i = 0; i < AProfiles.Count(); ++i)
        if (!AProfiles.Items(i)->Guid().isEmpty() &&
            AProfiles.Items(i)->Guid().compare(guid, Qt::CaseInsensitive) == 0)
            return {AProfiles.Items(i)};
    QList<TIpProfile*> named;
    // The name is compared untrimmed and case-sensitively, so several profiles may match.
    for (int i = 0; i < AProfiles.Count(); ++i)
        if (AProfiles.Items(i)->Name() == ANameOrGuid)
            named << AProfiles.Items(i);
    return named;
}
