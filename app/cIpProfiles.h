#pragma once
// The Profiles page controller: adds, edits and deletes profiles through the profile editor,
// imports and exports them, and, where the system can (Windows), restarts the program with
// elevation.
#include "iBrenvo.h"
#include "uAppServices.h"
#include "uDObject.h"

#include <QString>

class TIpApp;

class TIpProfilesC : public TDObject, public IIpProfilesC {
public:
    // Works on the model of AApp, which outlives it; takes its adapter and profile lists.
    TIpProfilesC(TIpApp& AApp, TAppServices AServices);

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
    TIpApp& FApp;
    TAppServices FServices;
    TIpAdapters* FAdapters; // not owned
    TIpProfiles* FProfiles; // not owned
};

// A new profile identifier: 38 characters, upper-case hexadecimal in groups of 8-4-4-4-12,
// in braces.
QString NewProfileGuid();
