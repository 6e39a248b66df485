/*
 * Moves the model to and from the settings document through the store, adapters before profiles.
 */
#include "iIpApp.h"

#include "uIpProfiles.h"
#include "uSettingsFile.h"

void TIpApp::LoadSettings() {
    Store()->LoadAdapters();
    Store()->LoadProfiles();
}

void TIpApp::SaveSettings() {
    Store()->SaveAdapters();
    Store()->SaveProfiles();
    WriteSettingsFile();
}
