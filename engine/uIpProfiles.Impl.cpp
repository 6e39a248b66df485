#include "uIpProfiles.Impl.h"

#include "os/Registry.h"

// TIpAdaptersImpl

TIpAdaptersImpl::TIpAdaptersImpl(os::Registry* ARegistry)
    : FRegistry(ARegistry ? *ARegistry : os::SystemRegistry()) {
    FNative = std::make_unique<TRegConnections>(FRegistry);
    FNative->Refresh();
    FRegs = std::make_unique<TRegAdapters>(FRegistry);
    FRegs->Refresh();
}

TIpAdaptersImpl::~TIpAdaptersImpl() {
    // The adapters point into the interface list: they go first.
    Clear();
    FRegs.reset();
    FNative.reset();
}

void TIpAdaptersImpl::DoRefresh() {
    FNative->Refresh();
    try {
        FRegs->Refresh();
    } catch (...) {
        // The adapters still point into the interface list that was just rebuilt in part:
        // re-point them at what it holds now rather than at destroyed items.
        for (int i = 0; i < Count(); ++i) {
            if (auto* adapter = dynamic_cast<TIpAdapterImpl*>(Items(i)))
                adapter->SetRegistry(FRegs->FindByGUID(adapter->GUID()));
        }
        throw;
    }
    Clear();
    for (int i = 0; i < FNative->Count(); ++i) {
        const TRegConnection* connection = FNative->Items(i);
        auto adapter = std::make_unique<TIpAdapterImpl>();
        adapter->SetName(connection->Name());
        adapter->SetGUID(connection->GUID());
        adapter->SetRegistry(FRegs->FindByGUID(connection->GUID()));
        Add(std::move(adapter));
    }
}

// TIpAdapterImpl

bool TIpAdapterImpl::AutoDNS() const {
    return FReg && FReg->NameServer().isEmpty();
}

bool TIpAdapterImpl::AutoIP() const {
    return FReg && FReg->EnableDHCP();
}

QString TIpAdapterImpl::DNS() const {
    return FReg ? FReg->NameServer() : QString();
}

QString TIpAdapterImpl::Gateway() const {
    return FReg ? FReg->DefaultGateway() : QString();
}

QString TIpAdapterImpl::IPAddress() const {
    return FReg ? FReg->IPAddress() : QString();
}

QString TIpAdapterImpl::SubnetMask() const {
    return FReg ? FReg->SubnetMask() : QString();
}

void TIpAdapterImpl::Refresh() {
    if (FReg)
        FReg->Refresh();
}

// TIpProfileImpl

TIpProfileImpl::TIpProfileImpl() : FNetsh(std::make_unique<TNetsh>()) {}

TIpProfileImpl::~TIpProfileImpl() = default;

void TIpProfileImpl::DoSetAdapter(TIpAdapter* AValue) {
    FAdapter = AValue;
    if (!AValue)
        return;
    FNetsh->SetAdapterName(AValue->Name());
    FAdapterGUID = AValue->GUID();
}

bool TIpProfileImpl::AddressInForce() const {
    const TIpAdapter* adapter = Adapter();
    if (!adapter || adapter->AutoIP() != AutoIp())
        return false;
    if (AutoIp())
        return true;
    // A system without a default gateway reports an empty text; that is the profile's
    // "no gateway" (0.0.0.0), so such a profile is in force once applied.
    const QString gateway = adapter->Gateway();
    const TIpAddress adapterGateway = gateway.isEmpty() ? MakeIp(0, 0, 0, 0) : StrToIp(gateway);
    return IpEqual(IpAddress(), StrToIp(adapter->IPAddress())) &&
           IpEqual(Mask(), StrToIp(adapter->SubnetMask())) && IpEqual(Gateway(), adapterGateway);
}

bool TIpProfileImpl::DnsInForce() const {
    const TIpAdapter* adapter = Adapter();
    if (!adapter || adapter->AutoDNS() != AutoDns())
        return false;
    return AutoDns() || IpEqual(Dns(), StrToIp(adapter->DNS()));
}

bool TIpProfileImpl::GetIsActive() {
    if (!Adapter())
        return false;
    Adapter()->Refresh();
    return AddressInForce() && DnsInForce();
}

void TIpProfileImpl::DoSwitch() {
    if (!Adapter())
        return;
    Adapter()->Refresh();
    // Both parts are judged on the values read above; the adapter is not read again.
    const bool addressInForce = AddressInForce();
    const bool dnsInForce = DnsInForce();
    if (!addressInForce) {
        if (AutoIp())
            FNetsh->SetIpDhcp();
        else
            FNetsh->SetIpAddress(IpToStr(IpAddress()), IpToStr(Mask()), IpToStr(Gateway()));
    }
    if (!dnsInForce) {
        if (AutoDns())
            FNetsh->SetDnsDhcp();
        else
            FNetsh->SetDnsAddress(IpToStr(Dns()));
    }
}
