#include "uTCPIP.h"

#include "uModuleManager.h"

namespace {

// Leading and trailing white space and control characters go.
QString TrimControls(const QString& AText) {
    auto strip = [](QChar ch) { return ch.unicode() <= 0x20 || ch.isSpace(); };
    qsizetype begin = 0;
    qsizetype end = AText.size();
    while (begin < end && strip(AText[begin]))
        ++begin;
    while (end > begin && strip(AText[end - 1]))
        --end;
    return AText.mid(begin, end - begin);
}

// The connection name goes between the format's own double quotes. A quote inside the name,
// or backslashes before one (or before the closing quote), would otherwise end the group
// early and turn the rest of the name into further arguments, so those are escaped by the
// command-line rules; any other name is passed unchanged.
QString QuotedBody(const QString& AName) {
    QString result;
    qsizetype slashes = 0;
    for (const QChar ch : AName) {
        if (ch == QLatin1Char('\\')) {
            ++slashes;
            continue;
        }
        if (ch == QLatin1Char('"')) {
            result.append(QString(slashes * 2 + 1, QLatin1Char('\\')));
            result.append(ch);
        } else {
            result.append(QString(slashes, QLatin1Char('\\')));
            result.append(ch);
        }
        slashes = 0;
    }
    result.append(QString(slashes * 2, QLatin1Char('\\')));
    return result;
}

} // namespace

TNetsh::TNetsh() : FCmd(std::make_unique<TCommandLineTool>()) {}

TNetsh::~TNetsh() = default;

QString TNetsh::ToolFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("netsh.exe");
#else
    return QStringLiteral("netsh");
#endif
}

QString TNetsh::ToolPath() {
    return gPathUtils->Make(gSystemUtils->SystemPath(), ToolFileName());
}

QString TNetsh::IpAddressParams(const QString& AAddress, const QString& AMask,
                                const QString& AGateway) const {
    QString params = QStringLiteral("interface ip set address \"%1\" static %2 %3")
                         .arg(QuotedBody(FAdapterName), AAddress, AMask);
    if (AGateway.isEmpty() || AGateway == QLatin1String("0.0.0.0"))
        params += QStringLiteral(" none");
    else
        params += QStringLiteral(" %1 %2").arg(AGateway, QStringLiteral("1"));
    return params;
}

QString TNetsh::IpDhcpParams() const {
    return QStringLiteral("interface ip set address \"%1\" dhcp").arg(QuotedBody(FAdapterName));
}

QString TNetsh::DnsAddressParams(const QString& AAddress) const {
    return QStringLiteral("interface ip set dns \"%1\" static %2")
        .arg(QuotedBody(FAdapterName), AAddress);
}

QString TNetsh::DnsDhcpParams() const {
    return QStringLiteral("interface ip set dns \"%1\" dhcp").arg(QuotedBody(FAdapterName));
}

void TNetsh::SetIpAddress(const QString& AAddress, const QString& AMask, const QString& AGateway) {
    Run(IpAddressParams(AAddress, AMask, AGateway));
}

void TNetsh::SetIpDhcp() {
    Run(IpDhcpParams());
}

void TNetsh::SetDnsAddress(const QString& AAddress) {
    Run(DnsAddressParams(AAddress));
}

void TNetsh::SetDnsDhcp() {
    Run(DnsDhcpParams());
}

void TNetsh::Run(const QString& AParams) {
    FCmd->Execute(ToolPath(), AParams, QString());
    if (FCmd->ExitCode() == 0)
        return;
    throw ENetsh(TrimControls(FCmd->StdOutput() + QLatin1Char(' ') + FCmd->ErrorOutput()));
}
