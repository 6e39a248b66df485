#pragma once
// What a profile and its adapter's values disagree on, and the check after a switch: the tool
// saying it succeeded is not enough, the adapter must show the profile's values (read back from
// the system, with a bounded wait, since a DHCP lease or a manager's change takes a moment).
#include "uExceptions.h"
#include "uIpAddress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TIpAdapter;
class TIpProfile;

// One thing that differs; Have is what the adapter shows, Want what the profile asks for
// (dotted texts, lists joined by ", ", empty for none).
struct TProfileDifference {
    enum TKind {
        DhcpNotTaken,      // the profile asks for DHCP, the adapter keeps a static address
        NoLease,           // the adapter is on DHCP but holds no address
        StaticNotTaken,    // the profile asks for a static address, the adapter is on DHCP
        AddressDiffers,    //
        MaskDiffers,       //
        GatewayDiffers,    //
        DnsDhcpNotTaken,   // the profile asks for DNS by DHCP, the adapter keeps static servers
        DnsStaticNotTaken, // the profile asks for static servers, the adapter takes DHCP's
        DnsDiffers,        //
    };
    TKind Kind;
    QString Have;
    QString Want;

    bool operator==(const TProfileDifference&) const = default;
};

// The sentences that say what differs, with %1 for Have and %2 for Want; None stands for an
// empty value. The defaults are the built-in English texts; the program hands translated ones.
struct TDifferenceTexts {
    QString DhcpNotTaken = QStringLiteral("The adapter still has %1; DHCP did not take.");
    QString NoLease = QStringLiteral("The adapter is set to DHCP but has no address from it.");
    QString StaticNotTaken =
        QStringLiteral("The adapter still gets its address by DHCP (%1); %2 did not take.");
    QString AddressDiffers = QStringLiteral("The adapter has the address %1 instead of %2.");
    QString MaskDiffers = QStringLiteral("The adapter has the mask %1 instead of %2.");
    QString GatewayDiffers = QStringLiteral("The adapter has the gateway %1 instead of %2.");
    QString DnsDhcpNotTaken =
        QStringLiteral("The adapter still has the DNS servers %1; DNS by DHCP did not take.");
    QString DnsStaticNotTaken =
        QStringLiteral("The adapter still gets its DNS servers by DHCP; %2 did not take.");
    QString DnsDiffers = QStringLiteral("The adapter has the DNS servers %1 instead of %2.");
    QString None = QStringLiteral("none");
};

// The DNS servers of an adapter's DNS text ("a,b" or "a b"), in order.
QStringList DnsServerList(const QString& AText);
// The DNS servers a static-DNS profile asks for: its server, then its alternate one if set.
QList<TIpAddress> WantedDnsServers(const TIpProfile& AProfile);

// What differs in the address part (with ARequireLease, a DHCP profile also needs an address
// on the adapter) and in the DNS part, on the adapter's values as last read.
QList<TProfileDifference> AddressDifferences(const TIpProfile& AProfile, const TIpAdapter& AAdapter,
                                             bool ARequireLease);
QList<TProfileDifference> DnsDifferences(const TIpProfile& AProfile, const TIpAdapter& AAdapter);

// The sentences for the differences, joined by blanks.
QString DescribeDifferences(const QList<TProfileDifference>& ADifferences,
                            const TDifferenceTexts& ATexts = TDifferenceTexts());

// The tool reported success, but the adapter does not show the profile's values.
class ESwitchNotTaken : public Exception {
public:
    explicit ESwitchNotTaken(QList<TProfileDifference> ADifferences);
    const QList<TProfileDifference>& Differences() const { return FDifferences; }

private:
    QList<TProfileDifference> FDifferences;
};

// How the check after a switch waits. Tests shorten the waits, or turn the check off where a
// stand-in tool changes nothing; the program pauses in a way that keeps its window painting.
struct TSwitchCheckOptions {
    bool Enabled = true;
    int StaticWaitMs = 5000; // for a static address
    int DhcpWaitMs = 15000;  // for an address by DHCP
    // How long the profile must stay in force once shown: another program (a manager, a script)
    // that puts its own settings back does so within moments of the change.
    int SettleMs = 500;
    int IntervalMs = 100;
    std::function<void(int AMilliseconds)> Pause; // empty: the thread sleeps
};
TSwitchCheckOptions& SwitchCheckOptions();

// Reads the adapter back until the profile has been in force on it (lease included) for the
// settle time, at most the wait for the profile's kind; raises ESwitchNotTaken with what still
// differs then. Returns at once when the check is off.
void CheckSwitchTaken(const TIpProfile& AProfile, TIpAdapter& AAdapter);
