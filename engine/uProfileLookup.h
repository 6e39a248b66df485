#pragma once
// Finding profiles by what a user types: a GUID or a name.
#include <QList>
#include <QString>

class TIpProfile;
class TIpProfiles;

// The profile whose GUID ANameOrGuid is (letter case ignored, the braces may be left out);
// else every profile named exactly ANameOrGuid, in list order.
QList<TIpProfile*> FindProfiles(const TIpProfiles& AProfiles, const QString& ANameOrGuid);
