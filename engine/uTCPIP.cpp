#include "uTCPIP.h"

#include "uModuleManager.h"

#include "os/Elevation.h"

#include <QFileInfo>
#include <utility>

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

QStringList SystemLauncher(const QString& ATool, const QString& AAdapterName) {
    QStringList launcher;
    for (const std::string& part :
         os::ElevatingLauncher(ATool.toStdString(), AAdapterName.toStdString()))
        launcher << QString::fromStdString(part);
    return launcher;
}

TToolLauncher& Launcher() {
    static TToolLauncher launcher = SystemLauncher;
    return launcher;
}

} // namespace

TToolLauncher TNetsh::SetToolLauncher(TToolLauncher ALauncher) {
    TToolLauncher previous = std::exchange(Launcher(), std::move(ALauncher));
    if (!Launcher())
        Launcher() = SystemLauncher;
    return previous;
}

QString TNetsh::LauncherFailure(std::uint32_t AExitCode, const QString& ALauncherOutput) {
    QString message;
    if (AExitCode == os::kLauncherDismissed)
        message = QStringLiteral("The authentication was dismissed");
    else if (AExitCode == os::kLauncherRefused)
        message = QStringLiteral("The rights to change the network settings were not granted");
    else
        return {};
    // The launcher's own first line says why (not authorized, no authentication agent ...).
    const QString reason =
        TrimControls(ALauncherOutput.section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty));
    if (!reason.isEmpty())
        message += QStringLiteral(" (%1)").arg(reason);
    return message + QStringLiteral("; nothing was changed.");
}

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

QString TNetsh::AddDnsParams(const QString& AAddress, int AIndex) const {
    return QStringLiteral("interface ip add dns \"%1\" %2 index=%3")
        .arg(QuotedBody(FAdapterName), AAddress, QString::number(AIndex));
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

void TNetsh::AddDnsAddress(const QString& AAddress, int AIndex) {
    Run(AddDnsParams(AAddress, AIndex));
}

void TNetsh::SetDnsDhcp() {
    Run(DnsDhcpParams());
}

void TNetsh::Run(const QString& AParams) {
    const QString tool = ToolPath();
    const QStringList launcher =
        QFileInfo(tool).isFile() ? Launcher()(tool, FAdapterName) : QStringList();
    if (launcher.isEmpty()) {
        FCmd->Execute(tool, AParams, QString());
    } else {
        QStringList arguments = launcher.mid(1);
        arguments << tool;
        QString params;
        for (const QString& argument : arguments)
            params += QStringLiteral("\"%1\" ").arg(QuotedBody(argument));
        FCmd->Execute(launcher.first(), params + AParams, QString());
    }
    if (FCmd->ExitCode() == 0)
        return;
    if (!launcher.isEmpty()) {
        const QString failure = LauncherFailure(FCmd->ExitCode(), FCmd->ErrorOutput());
        if (!failure.isEmpty())
            throw ENetsh(failure);
    }
    throw ENetsh(TrimControls(FCmd->StdOutput() + QLatin1Char(' ') + FCmd->ErrorOutput()));
}
