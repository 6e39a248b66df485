#pragma once
// What both engine scenarios share (the direct path's and NetworkManager's): they run inside a
// client namespace under `ip netns exec`, start up as the program does, and switch one profile
// on the interface $ZENTRIO_NETNS_LINK names.
#include "NetnsSupport.h"
#include "uIpProfiles.Impl.h"
#include "uModuleManager.h"

#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

inline QString Link() {
    return qEnvironmentVariable("ZENTRIO_NETNS_LINK");
}

inline QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name),
                                          {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

inline QString Ip(const QStringList& args) {
    return RunCommand(Tool("ip"), args).output;
}

inline ino_t Inode(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 ? info.st_ino : 0;
}

class EngineScenarioBase : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Refuse to run anywhere but in a namespace of its own.
        ASSERT_NE(Inode("/proc/self/ns/net"), Inode("/proc/1/ns/net"))
            << "not inside a network namespace";
        ASSERT_FALSE(Link().isEmpty());
        // The program's own start-up: Parvela is loaded and the system folder comes from it.
        ModuleManagerStartup();
    }
    static void TearDownTestSuite() { ModuleManagerShutdown(); }

    void SetUp() override {
        ASSERT_NE(gSystemUtils, nullptr);
        ASSERT_NE(gPathUtils, nullptr);
        adapters = std::make_unique<TIpAdaptersImpl>();
        adapters->Refresh();
        adapter = Find(Link());
        ASSERT_NE(adapter, nullptr) << "the veth interface is not in the adapter list";
        auto owned = std::make_unique<TIpProfileImpl>();
        profile = owned.get();
        profiles.Add(std::move(owned));
        profile->SetAdapter(adapter);
        profile->Netsh().Runner().SetOnStdOut([this](const QString&) { ++toolOutputs; });
    }

    TIpAdapter* Find(const QString& name) const {
        for (int i = 0; i < adapters->Count(); ++i)
            if (adapters->Items(i)->Name() == name)
                return adapters->Items(i);
        return nullptr;
    }

    void Static(TIpAddress address, TIpAddress gateway, bool autoDns, TIpAddress dns = {}) {
        profile->SetAutoIp(false);
        profile->SetIpAddress(address);
        profile->SetMask(MakeIp(255, 255, 255, 0));
        profile->SetGateway(gateway);
        profile->SetAutoDns(autoDns);
        profile->SetDns(dns);
        profile->SetAlternateDns({});
    }
    void Dhcp(bool autoDns, TIpAddress dns = {}) {
        profile->SetAutoIp(true);
        profile->SetAutoDns(autoDns);
        profile->SetDns(dns);
        profile->SetAlternateDns({});
    }

    std::unique_ptr<TIpAdaptersImpl> adapters;
    TIpProfiles profiles;
    TIpProfileImpl* profile = nullptr;
    TIpAdapter* adapter = nullptr;
    int toolOutputs = 0; // every successful tool run prints one line
};
