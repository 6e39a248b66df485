#pragma once
// The page interfaces: what a controller may ask of its view and the view of its controller,
// and the counted owner and link objects that hold a page together.
#include <memory>

class TIpAdapter;
class TIpProfile;
class TIpProfiles;
class TIpAdapters;

class IIpProfilesV {
public:
    virtual ~IIpProfilesV() = default;
    virtual void FillProfiles() = 0;
    virtual TIpProfiles* Profiles() const = 0;
    // Not owned.
    virtual void SetProfiles(TIpProfiles* AValue) = 0;
    // The profile of the selected row; nullptr when no row is selected.
    virtual TIpProfile* CurrentProfile() const = 0;
};

class IIpProfilesC {
public:
    virtual ~IIpProfilesC() = default;
    virtual void AddProfile() = 0;
    virtual void EditProfile() = 0;
    virtual void DeleteProfile() = 0;
    virtual void Restart() = 0;
    // Profiles from a file the user chooses, and the chosen profiles to one.
    virtual void ImportProfiles() = 0;
    virtual void ExportProfiles() = 0;
};

class IIpProfileEditorV {
public:
    virtual ~IIpProfileEditorV() = default;
    virtual TIpAdapters* Adapters() const = 0;
    // Not owned; an empty list is read from the system first.
    virtual void SetAdapters(TIpAdapters* AValue) = 0;
    // Shows the dialog modally; true when it was closed with OK.
    virtual bool Execute() = 0;
    virtual void LoadFromProfile(TIpProfile* AProfile) = 0;
    virtual void SaveToProfile(TIpProfile* AProfile) = 0;
};

class IIpProfileEditorC {
public:
    virtual ~IIpProfileEditorC() = default;
};

// Holds a view and its controller for as long as a reference to it lives.
template <class V, class C> class IOwner {
public:
    virtual ~IOwner() = default;
    // nullptr when the object is empty.
    virtual V* View() const = 0;
    virtual C* Controller() const = 0;
};

// A reference to an object that the link does not own.
template <class T> class ILink {
public:
    virtual ~ILink() = default;
    // nullptr when the object is empty.
    virtual T* Get() const = 0;
};

// Counted references: the object ends when the last reference goes.
using IIpProfilesOwner = std::shared_ptr<IOwner<IIpProfilesV, IIpProfilesC>>;
using IIpProfileEditorOwner = std::shared_ptr<IOwner<IIpProfileEditorV, IIpProfileEditorC>>;
using IIpProfilesVLink = std::shared_ptr<ILink<IIpProfilesV>>;
using IIpProfilesCLink = std::shared_ptr<ILink<IIpProfilesC>>;
