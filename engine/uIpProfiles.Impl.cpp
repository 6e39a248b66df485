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
    return adapter && AddressDifferences(*this, *adapter, false).isEmpty();
}

bool TIpProfileImpl::DnsInForce() const {
    const TIpAdapter* adapter = Adapter();
    return adapter && DnsDifferences(*this, *adapter).isEmpty();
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
    if (!dnsInForce)
        SwitchDns();
    if (!addressInForce || !dnsInForce)
        CheckSwitchTaken(*this, *Adapter());
}

void TIpProfileImpl::SwitchDns() {
    if (AutoDns()) {
        FNetsh->SetDnsDhcp();
        return;
    }
    // What the second command may have to undo, as read before the switch.
    const bool dnsByDhcpBefore = Adapter()->AutoDNS();
    const QStringList serversBefore = DnsServerList(Adapter()->DNS());
    FNetsh->SetDnsAddress(IpToStr(Dns()));
    if (!HasAlternateDns())
        return;
    try {
        FNetsh->AddDnsAddress(IpToStr(AlternateDns()), 2);
    } catch (const Exception& failure) {
        // The servers change together or not at all: the first one goes back as well.
        QString message = failure.Message();
        try {
            if (dnsByDhcpBefore || serversBefore.isEmpty()) {
                FNetsh->SetDnsDhcp();
            } else {
                FNetsh->SetDnsAddress(serversBefore[0]);
                if (serversBefore.size() > 1)
                    FNetsh->AddDnsAddress(serversBefore[1], 2);
            }
        } catch (const Exception& undo) {
            message += QStringLiteral(" The previous DNS servers could not be put back: %1")
                           .arg(undo.Message());
        }
        throw ENetsh(message);
    }
}
