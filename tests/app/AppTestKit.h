#pragma once
// The program's windows on a test system: the real Parvela objects, except that the rights and
// the system folder (holding the fake netsh) are the test's; adapters from a registry of the
// test's own; a settings document prepared in memory; the real main window and application
// object.
#include "FakeNetsh.h"
#include "TempXdg.h"
#include "WindowsRegistryLayout.h"

#include "Localizer.Localizer.h"
#include "fIpProfileEditor.h"
#include "fIpProfilesFrame.h"
#include "fMain.h"
#include "iIpApp.Impl.h"
#include "uAccessibleFactory.h"
#include "uApplication.h"
#include "uBrenvo.Images.h"
#include "uIpProfiles.h"
#include "uModalHook.h"
#include "uModuleManager.h"
#include "uSettings.h"
#include "uSettingsFile.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

inline TApplication& TestApp() {
    static int argc = 1;
    static char name[] = "zentrio-app-tests";
    static char* argv[] = {name, nullptr};
    static auto* application = [] { // outlives every widget
        auto* created = new TApplication(argc, argv);
        InstallAccessibleFactory(); // as the program does at start
        return created;
    }();
    return *application;
}

// Parvela's system object with the test's answers for the rights and the system folder.
class TestRights : public TSystemUtils {
public:
    TestRights(TSystemUtils* AReal, QString ASystemPath)
        : FReal(AReal), FSystemPath(std::move(ASystemPath)) {}
    TWindowsVersion GetWindowsVersion() override { return FReal->GetWindowsVersion(); }
    bool IsWow64() override { return false; }
    bool IsAdmin() override { return Admin; }
    QString UserAppData() override { return FReal->UserAppData(); }
    QString UserDocs() override { return FReal->UserDocs(); }
    QString SystemPath() override { return FSystemPath; }
    QString WindowsPath() override { return FReal->WindowsPath(); }

    bool Admin = true;

private:
    TSystemUtils* FReal; // not owned
    QString FSystemPath;
};

inline constexpr const char* kEth0 = "{11111111-2222-3333-4444-555555555555}";
inline constexpr const char* kEth1 = "{66666666-7777-8888-9999-AAAAAAAAAAAA}";

struct TProfileRow {
    const char* Name;
    const char* Adapter; // GUID, or "" for none
    const char* Address;
    const char* Mask;
    bool AutoIp;
    const char* Gateway = "0.0.0.0";
};

class AppFixture : public ::testing::Test {
protected:
    // The adapters kEth0 and kEth1 named by AdapterNames(); the profiles of Profiles() in the
    // settings document.
    void SetUp() override {
        TestApp();
        ModuleManagerStartup();
        FReal = gSystemUtils;
        FRights = std::make_unique<TestRights>(FReal, FNetsh.Path());
        gSystemUtils = FRights.get();
        const auto [eth0Name, eth1Name] = AdapterNames();
        TBrenvoSettings* document = IpSettings()->Brenvo();
        for (auto [guid, name] : {std::pair{kEth0, eth0Name}, std::pair{kEth1, eth1Name}}) {
            FLayout.AddConnection(guid, name);
            FLayout.SetInterface(guid, {});
            auto* adapter = document->Adapters()->Add();
            adapter->SetGUID(guid);
            adapter->SetName(name);
        }
        int number = 0;
        for (const TProfileRow& row : Profiles()) {
            auto* profile = document->Profiles()->Add();
            profile->SetName(row.Name);
            profile->SetGuid(
                QStringLiteral("{00000000-0000-0000-0000-00000000000%1}").arg(++number));
            profile->SetAdapterGUID(row.Adapter);
            profile->SetIpAddress(row.Address);
            profile->SetMask(row.Mask);
            profile->SetGateway(row.Gateway);
            profile->SetDns("0.0.0.0");
            profile->SetAutoIp(row.AutoIp);
            profile->SetAutoDns(true);
        }
        // As start-up does: every change of a preference is written at once.
        WriteSettingsFileOnEveryChange(*IpSettings());
        CreateIpApp({IpSettings(), {}}, &FLayout.registry);
        CreateLocalizerInstance();
        FMain = std::make_unique<TMain>(*IpSettings());
        TestApp().SetMainForm(FMain.get());
        FImages = std::make_unique<TdmImages>();
        FOwner = IpApp()->RunProfiles(*FMain->IpProfilesFrame());
        FMain->Loaded(); // OnCreate: the page asks for the rights
    }

    void TearDown() override {
        SetModalHandler({});
        FOwner.reset();
        TestApp().SetMainForm(nullptr);
        FMain.reset();
        FImages.reset();
        FreeLocalizerInstance();
        FreeIpApp();
        IpSettings()->SetAutoSave(false);
        // The next test starts without a settings file: what this one wrote goes, backups too.
        for (const QString& backup : IpSettings()->Backups())
            QFile::remove(backup);
        QFile::remove(IpSettings()->FileName());
        FinalizeIpSettings();
        gSystemUtils = FReal;
        ModuleManagerShutdown();
    }

    virtual std::pair<const char*, const char*> AdapterNames() const { return {"eth-a", "eth-b"}; }
    virtual std::vector<TProfileRow> Profiles() const {
        return {{"Office", kEth0, "192.0.2.10", "255.255.255.0", false},
                {"Home", kEth1, "", "", true}};
    }

    TIpProfilesFrame& Page() const { return *FMain->IpProfilesFrame(); }
    TIpProfiles& Model() const { return *IpApp()->Profiles(); }
    QStringList ProfileNames() const {
        QStringList names;
        for (int i = 0; i < Model().Count(); ++i)
            names << Model().Items(i)->Name();
        return names;
    }
    QStringList DocumentNames() const {
        QStringList names;
        TProfilesSettings* profiles = IpSettings()->Brenvo()->Profiles();
        for (int i = 0; i < profiles->Count(); ++i)
            names << profiles->Items(i)->Name();
        return names;
    }
    void SetAdmin(bool AValue) { FRights->Admin = AValue; }

    FakeNetshFolder FNetsh;
    WindowsRegistryLayout FLayout;
    TSystemUtils* FReal = nullptr;
    std::unique_ptr<TestRights> FRights;
    std::unique_ptr<TMain> FMain;
    std::unique_ptr<TdmImages> FImages;
    IIpProfilesOwner FOwner;
};
