/*
 * Compares a profile with the values its adapter last read, turns each disagreement into a
 * TProfileDifference with dotted texts, and turns those into translatable sentences.
 * CheckSwitchTaken drives the comparison. It refreshes the adapter in a loop and collects address
 * and DNS differences. It returns only once no difference has been seen for the settle time, or
 * raises ESwitchNotTaken with the latest differences once the wait for the profile's kind has
 * passed. All timing comes from one shared options object.
 */
#include "uSwitchCheck.h"

#include "uIpProfiles.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

namespace {

const TIpAddress kNone = MakeIp(0, 0, 0, 0);

bool IsNone(const TIpAddress& AAddress) {
    return IpEqual(AAddress, kNone);
}

// Whether the adapter's text shows AWant; text that is no address shows nothing.
bool Shows(const QString& AHave, const TIpAddress& AWant) {
    // Adapter text that does not parse counts as not showing the address, so a garbled value
    // yields a difference rather than a match.
    const std::optional<TIpAddress> have = ParseIp(AHave);
    return have && IpEqual(*have, AWant);
}

// A system without a default gateway reports an empty text: that is the profile's "no
// gateway" (0.0.0.0).
bool ShowsGateway(const QString& AHave, const TIpAddress& AWant) {
    return AHave.isEmpty() ? IsNone(AWant) : Shows(AHave, AWant);
}

QString Dotted(const TIpAddress& AAddress) {
    // An absent address becomes empty text, so DescribeDifferences prints the None word instead of
    // 0.0.0.0.
    return IsNone(AAddress) ? QString() : IpToStr(AAddress);
}

} // namespace

QStringList DnsServerList(const QString& AText) {
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return AText.split(separators, Qt::SkipEmptyParts);
}

QList<TIpAddress> WantedDnsServers(const TIpProfile& AProfile) {
    QList<TIpAddress> servers{AProfile.Dns()};
    if (AProfile.HasAlternateDns())
        servers << AProfile.AlternateDns();
    return servers;
}

QList<TProfileDifference> AddressDifferences(const TIpProfile& AProfile, const TIpAdapter& AAdapter,
                                             bool ARequireLease) {
    const QString address = AAdapter.IPAddress();
    // For a DHCP profile only the adapter's DHCP state and, with ARequireLease, a valid leased
    // address are checked; the static values are not compared, and at most one difference comes
    // back.
    if (AProfile.AutoIp()) {
        if (!AAdapter.AutoIP())
            return {{TProfileDifference::DhcpNotTaken, address, {}}};
        if (ARequireLease && !IsValidIp(address))
            return {{TProfileDifference::NoLease, address, {}}};
        return {};
    }
    // An adapter still on DHCP gives one difference only; its address, mask and gateway come from
    // the lease and are not compared.
    if (AAdapter.AutoIP())
        return {{TProfileDifference::StaticNotTaken, address, IpToStr(AProfile.IpAddress())}};
    QList<TProfileDifference> differences;
    if (!Shows(address, AProfile.IpAddress()))
        differences.append(
            {TProfileDifference::AddressDiffers, address, IpToStr(AProfile.IpAddress())});
    if (!Shows(AAdapter.SubnetMask(), AProfile.Mask()))
        differences.append(
            {TProfileDifference::MaskDiffers, AAdapter.SubnetMask(), IpToStr(AProfile.Mask())});
    if (!ShowsGateway(AAdapter.Gateway(), AProfile.Gateway()))
        differences.append({TProfileDifference::GatewayDiffers,
                            AAdapter.Gateway().isEmpty() ? QString() : AAdapter.Gateway(),
                            Dotted(AProfile.Gateway())});
    return differences;
}

QList<TProfileDifference> DnsDifferences(const TIpProfile& AProfile, const TIpAdapter& AAdapter) {
    const QStringList have = DnsServerList(AAdapter.DNS());
    const QString haveText = have.join(QStringLiteral(", "));
    if (AProfile.AutoDns()) {
        if (AAdapter.AutoDNS())
            return {};
        return {{TProfileDifference::DnsDhcpNotTaken, haveText, {}}};
    }
    const QList<TIpAddress> wanted = WantedDnsServers(AProfile);
    QStringList wantedTexts;
    for (const TIpAddress& server : wanted)
        wantedTexts << IpToStr(server);
    const QString wantText = wantedTexts.join(QStringLiteral(", "));
    if (AAdapter.AutoDNS())
        return {{TProfileDifference::DnsStaticNotTaken, haveText, wantText}};
    // The comparison depends on count and order: servers b, a against wanted a, b differ, and so
    // does an extra third server.
    bool same = have.size() == wanted.size();
    for (qsizetype i = 0; same && i < have.size(); ++i)
        same = Shows(have[i], wanted[i]);
    if (same)
        return {};
    return {{TProfileDifference::DnsDiffers, haveText, wantText}};
}

QString DescribeDifferences(const QList<TProfileDifference>& ADifferences,
                            const TDifferenceTexts& ATexts) {
    QStringList sentences;
    for (const TProfileDifference& difference : ADifferences) {
        const QString* format = nullptr;
        switch (difference.Kind) {
        case TProfileDifference::DhcpNotTaken:
            format = &ATexts.DhcpNotTaken;
            break;
        case TProfileDifference::NoLease:
            format = &ATexts.NoLease;
            break;
        case TProfileDifference::StaticNotTaken:
            format = &ATexts.StaticNotTaken;
            break;
        case TProfileDifference::AddressDiffers:
            format = &ATexts.AddressDiffers;
            break;
        case TProfileDifference::MaskDiffers:
            format = &ATexts.MaskDiffers;
            break;
        case TProfileDifference::GatewayDiffers:
            format = &ATexts.GatewayDiffers;
            break;
        case TProfileDifference::DnsDhcpNotTaken:
            format = &ATexts.DnsDhcpNotTaken;
            break;
        case TProfileDifference::DnsStaticNotTaken:
            format = &ATexts.DnsStaticNotTaken;
            break;
        case TProfileDifference::DnsDiffers:
            format = &ATexts.DnsDiffers;
            break;
        }
        const QString have = difference.Have.isEmpty() ? ATexts.None : difference.Have;
        const QString want = difference.Want.isEmpty() ? ATexts.None : difference.Want;
        // A translation may leave either value out: QString::arg would then shift the other.
        QString sentence = *format;
        sentence.replace(QLatin1String("%1"), have).replace(QLatin1String("%2"), want);
        sentences << sentence;
    }
    return sentences.join(QLatin1Char(' '));
}

ESwitchNotTaken::ESwitchNotTaken(QList<TProfileDifference> ADifferences)
    : Exception(DescribeDifferences(ADifferences)), FDifferences(std::move(ADifferences)) {}

TSwitchCheckOptions& SwitchCheckOptions() {
    // One function-local object is shared by every check; tests and the program change its fields
    // in place.
    static TSwitchCheckOptions options;
    return options;
}

void CheckSwitchTaken(const TIpProfile& AProfile, TIpAdapter& AAdapter) {
    const TSwitchCheckOptions& options = SwitchCheckOptions();
    if (!options.Enabled)
        return;
    // With the defaults, a static profile gets 5000 ms and a DHCP profile gets 15000 ms to show
    // its values.
    const qint64 wait = AProfile.AutoIp() ? options.DhcpWaitMs : options.StaticWaitMs;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 inForceSince = -1; // none: not in force at the last read
    for (;;) {
        AAdapter.Refresh();
        QList<TProfileDifference> differences = AddressDifferences(AProfile, AAdapter, true);
        differences += DnsDifferences(AProfile, AAdapter);
        const qint64 now = elapsed.elapsed();
        if (differences.isEmpty()) {
            // The settle time is counted from the first clean read of an uninterrupted run.
            if (inForceSince < 0)
                inForceSince = now;
            // Once shown, the settle time is given in full, also past the wait.
            if (now - inForceSince >= options.SettleMs)
                return;
        } else {
            // Any difference restarts the settle time, so the profile must stay in force for
            // SettleMs without a break.
            inForceSince = -1;
            // The wait is checked only while something differs: a read at 5020 ms that still
            // differs for a static profile raises with that read's differences.
            if (now >= wait)
                throw ESwitchNotTaken(std::move(differences));
        }
        // Sleeps no longer than what is left of the settle time or the wait, capped at the
        // interval and at least 1 ms. With the wait at 5000 ms and now at 4970 ms the step is 30;
        // after 450 ms of a 500 ms settle it is 50. The max keeps the clamp's upper bound at least
        // its lower one when IntervalMs is 0.
        const qint64 left =
            inForceSince >= 0 ? options.SettleMs - (now - inForceSince) : wait - now;
        const int step = int(std::clamp<qint64>(left, 1, std::max(options.IntervalMs, 1)));
        // The program sets Pause so that its window keeps painting; without it the thread blocks.
        if (options.Pause)
            options.Pause(step);
        else
            QThread::msleep(ulong(step));
    }
}
