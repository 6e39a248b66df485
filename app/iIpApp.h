#pragma once
// The application object: the model for the whole run, and the builder of the pages.
#include "iBrenvo.h"

class TIpProfilesFrame;
class TIpStore;

class TIpApp {
public:
    virtual ~TIpApp() = default;

    virtual TIpProfiles* Profiles() const = 0;
    virtual TIpAdapters* Adapters() const = 0;
    virtual TIpStore* Store() const = 0;
    // Joins APage, the main window's Profiles page, to a new controller.
    virtual IIpProfilesOwner RunProfiles(TIpProfilesFrame& APage) = 0;
    // A new profile editor with its controller, for one add or edit.
    virtual IIpProfileEditorOwner RunProfileEditor() = 0;

    // Copies the settings document into the model (adapters first, so profiles find them).
    void LoadSettings();
    // Copies the model into the settings document and writes the document's file, so that a
    // change is kept whatever ends the program (a failed write is shown to the user).
    void SaveSettings();
};
