#pragma once
// The application object of the program: builds the pages on the model it owns.
#include "iIpApp.CommonImpl.h"
#include "uAppServices.h"

class TAppImpl : public TIpAppCommonImpl {
public:
    // Reads the adapters and profiles out of the document of AServices' settings, which the
    // Profiles controller gets too; ARegistry as for the adapter list (the system's when none).
    explicit TAppImpl(TAppServices AServices, os::Registry* ARegistry = nullptr);

    IIpProfilesOwner RunProfiles(TIpProfilesFrame& APage) override;
    IIpProfileEditorOwner RunProfileEditor() override;
    // The Brenvo section of the settings object.
    TBrenvoSettings* GetSettings() override;

private:
    TAppServices FServices;
};

// The program's application object; none before CreateIpApp and after FreeIpApp.
TIpApp* IpApp();
// Start-up, once the settings document has been read.
void CreateIpApp(const TAppServices& AServices, os::Registry* ARegistry = nullptr);
void FreeIpApp();
