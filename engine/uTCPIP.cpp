/*
 * Builds netsh argument lists for the address and DNS operations on the connection named by
 * FAdapterName and runs each through one TCommandLineTool. When the tool file exists, Run places
 * the command behind the launcher from a shared, replaceable slot, which by default is the
 * system's elevating launcher. A non-zero exit code becomes ENetsh. A launcher's dismissal or
 * refusal gets a fixed message; any other failure gets the tool's trimmed output.
 */
#include "uTCPIP.h"

#include "uModuleManager.h"

#include "os/Elevation.h"

#include <QFileInfo>
#include <utility>

namespace {

// Leading and trailing white space and control characters go.
QString TrimControls(const QString& AText) {
    // Code points up to 0x20 cover control characters and the blank; isSpace adds other Unicode
    // white space: "  \tNot authorized\r" becomes "Not authorized".
    auto strip = [](QChar ch) { return ch.unicode() <= 0x20 || ch.isSpace(); };
    qsizetype begin = 0;
    qsizetype end = AText.size();
    while (begin < end && strip(AText[begin]))
        ++begin;
    while (end > begin && strip(AText[end - 1]))
        --end;
    return AText.mid(begin, end - begin);
}

// Converts the os layer's std::string parts; toStdString hands the names over as UTF-8.
QStringList SystemLauncher(const QString& ATool, const QString& AAdapterName) {
    QStringList launcher;
    for (const std::string& part :
         os::ElevatingLauncher(ATool.toStdString(), AAdapterName.toStdString()))
        launcher << QString::fromStdString(part);
    return launcher;
}

TToolLauncher& Launcher() {
    // One slot for the whole program, starting with the system launcher.
    static TToolLauncher launcher = SystemLauncher;
    return launcher;
}

} // namespace

TToolLauncher TNetsh::SetToolLauncher(TToolLauncher ALauncher) {
    // An empty function is replaced by the system launcher, so Launcher() is always callable;
    // callers restore the old one by passing back what is returned.
    TToolLauncher previous = std::exchange(Launcher(), std::move(ALauncher));
    if (!Launcher())
        Launcher() = SystemLauncher;
    return previous;
}

QString TNetsh::LauncherFailure(std::uint32_t AExitCode, const QString& ALauncherOutput) {
    QString message;
    // Only the two launcher exit codes get a message; any other code returns empty, and Run then
    // reports the tool's own output.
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

QStringList TNetsh::IpAddressArguments(const QString& AAddress, const QString& AMask,
                                       const QString& AGateway) const {
    QStringList arguments = {QStringLiteral("interface"),
                             QStringLiteral("ip"),
                             QStringLiteral("set"),
                             QStringLiteral("address"),
                             FAdapterName,
                             QStringLiteral("static"),
                             AAddress,
                             AMask};
    if (AGateway.isEmpty() || AGateway == QLatin1String("0.0.0.0"))
        arguments << QStringLiteral("none");
    else
        arguments << AGateway << QStringLiteral("1");
    return arguments;
}

QStringList TNetsh::IpDhcpArguments() const {
    return {QStringLiteral("interface"), QStringLiteral("ip"), QStringLiteral("set"),
            QStringLiteral("address"),   FAdapterName,         QStringLiteral("dhcp")};
}

QStringList TNetsh::DnsAddressArguments(const QString& AAddress) const {
    return {QStringLiteral("interface"),
            QStringLiteral("ip"),
            QStringLiteral("set"),
            QStringLiteral("dns"),
            FAdapterName,
            QStringLiteral("static"),
            AAddress};
}

// AIndex 2 gives the argument "index=2".
QStringList TNetsh::AddDnsArguments(const QString& AAddress, int AIndex) const {
    return {QStringLiteral("interface"),
            QStringLiteral("ip"),
            QStringLiteral("add"),
            QStringLiteral("dns"),
            FAdapterName,
            AAddress,
            QStringLiteral("index=%1").arg(AIndex)};
}

QStringList TNetsh::DnsDhcpArguments() const {
    return {QStringLiteral("interface"), QStringLiteral("ip"), QStringLiteral("set"),
            QStringLiteral("dns"),       FAdapterName,         QStringLiteral("dhcp")};
}

void TNetsh::SetIpAddress(const QString& AAddress, const QString& AMask, const QString& AGateway) {
    Run(IpAddressArguments(AAddress, AMask, AGateway));
}

void TNetsh::SetIpDhcp() {
    Run(IpDhcpArguments());
}

void TNetsh::SetDnsAddress(const QString& AAddress) {
    Run(DnsAddressArguments(AAddress));
}

void TNetsh::AddDnsAddress(const QString& AAddress, int AIndex) {
    Run(AddDnsArguments(AAddress, AIndex));
}

void TNetsh::SetDnsDhcp() {
    Run(DnsDhcpArguments());
}

void TNetsh::Run(const QStringList& AArguments) {
    const QString tool = ToolPath();
    // When no file exists at the tool's path, the launcher is not asked and the path is executed
    // as it stands.
    const QStringList launcher =
        QFileInfo(tool).isFile() ? Launcher()(tool, FAdapterName) : QStringList();
    if (launcher.isEmpty())
        FCmd->Execute(tool, AArguments, QString());
    else
        FCmd->Execute(launcher.first(), launcher.mid(1) + QStringList{tool} + AArguments,
                      QString());
    if (FCmd->ExitCode() == 0)
        return;
    // Exit codes are read as the launcher's own only when a launcher ran; otherwise they are
    // netsh's.
    if (!launcher.isEmpty()) {
        const QString failure = LauncherFailure(FCmd->ExitCode(), FCmd->ErrorOutput());
        if (!failure.isEmpty())
            throw ENetsh(failure);
    }
    // Standard output and error output are joined by a blank and trimmed, so a message with only
    // one of them has no stray blank at its ends.
    throw ENetsh(TrimControls(FCmd->StdOutput() + QLatin1Char(' ') + FCmd->ErrorOutput()));
}
