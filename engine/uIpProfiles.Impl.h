#pragma once
// The model's system behaviour: adapters filled from the network connections in the registry,
// their current TCP/IP values read from it, and profiles that apply exactly the parts not yet
// in force through netsh, then check that the adapter shows them.
#include "uIpProfiles.h"
#include "uSwitchCheck.h"
#include "uTCPIP.h"
#include "uTCPReg.h"

#include <memory>

namespace os {
class Registry;
}

class TIpAdaptersImpl : public TIpAdapters {
public:
    // Reads the connections and the interface values at once; the adapter list itself stays
    // empty until the store or Refresh fills it. Without a registry the system's is used.
    explicit TIpAdaptersImpl(os::Registry* ARegistry = nullptr);
    ~TIpAdaptersImpl() override;

    // The interface values of all interfaces; adapters point into it.
    TRegAdapters* Registry() const { return FRegs.get(); }

protected:
    void DoRefresh() override;

private:
    os::Registry& FRegistry;
    std::unique_ptr<TRegConnections> FNative;
    std::unique_ptr<TRegAdapters> FRegs;
};

class TIpAdapterImpl : public TIpAdapter {
public:
    // The interface values of this adapter; not owned, nullptr when the interface is unknown.
    TRegAdapter* Registry() const { return FReg; }
    void SetRegistry(TRegAdapter* AValue) { FReg = AValue; }

    bool AutoDNS() const override;
    bool AutoIP() const override;
    QString DNS() const override;
    QString Gateway() const override;
    QString IPAddress() const override;
    QString SubnetMask() const override;
    void Refresh() override;

private:
    TRegAdapter* FReg = nullptr; // not owned
};

class TIpProfileImpl : public TIpProfile {
public:
    TIpProfileImpl();
    ~TIpProfileImpl() override;

    TNetsh& Netsh() { return *FNetsh; }

    // Whether the address part and the DNS part are in force on the adapter's values as they
    // were last read.
    bool AddressInForce() const;
    bool DnsInForce() const;

protected:
    void DoSetAdapter(TIpAdapter* AValue) override;
    void DoSwitch() override;
    bool GetIsActive() override;

private:
    // The DNS part: DHCP, or the server and then the alternate one, both or neither.
    void SwitchDns();

    std::unique_ptr<TNetsh> FNetsh;
};
