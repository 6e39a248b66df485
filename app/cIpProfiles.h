#pragma once
// The Profiles page controller: adds, edits and deletes profiles through the profile editor,
// imports and exports them, and, where the system can (Windows), restarts the program with
// elevation.
#include "iBrenvo.h"
#include "uDObject.h"

#include <QString>

class TIpProfilesC : public TDObject, public IIpProfilesC {
public:
    // Takes the adapter and profile lists of the application object.
    TIpProfilesC();

    const IIpProfilesVLink& ViewLink() const { return FViewLink; }
    // Stores the link, hands the view the profile list and fills it.
    void SetViewLink(IIpProfilesVLink AValue);

    void AddProfile() override;
    void EditProfile() override;
    void DeleteProfile() override;
    void Restart() override;
    void ImportProfiles() override;
    void ExportProfiles() override;

private:
    IIpProfilesV* View() const;

    IIpProfilesVLink FViewLink;
    TIpAdapters* FAdapters; // not owned
    TIpProfiles* FProfiles; // not owned
};

// A new profile identifier: 38 characters, upper-case hexadecimal in groups of 8-4-4-4-12,
// in braces.
QString NewProfileGuid();
