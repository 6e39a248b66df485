#pragma once
// The application object of the program: builds the pages on the model it owns.
#include "iIpApp.CommonImpl.h"

class TAppImpl : public TIpAppCommonImpl {
public:
    // Reads the adapters and profiles out of the settings document; ARegistry as for the
    // adapter list (the system's when none).
    explicit TAppImpl(os::Registry* ARegistry = nullptr);

    IIpProfilesOwner RunProfiles() override;
    IIpProfileEditorOwner RunProfileEditor() override;
    // The Brenvo section of the program's settings object.
    TBrenvoSettings* GetSettings() override;
};

// The program's application object; none before CreateIpApp and after FreeIpApp.
TIpApp* IpApp();
// Start-up, once the settings document has been read.
void CreateIpApp(os::Registry* ARegistry = nullptr);
void FreeIpApp();
