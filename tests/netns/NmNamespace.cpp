/*
 * Sets up and tears down a NetworkManager kept apart from the host for tests. Start makes the
 * namespace pair, then starts dnsmasq in the server namespace and a private dbus-daemon in the
 * client namespace, then NetworkManager in a mount namespace of its own, and finally adds and
 * activates a DHCP connection profile with nmcli. Every step returns an empty string on success or
 * a message naming the failure, and Start stops at the first one. The owned QProcess objects are
 * ended in the destructor, which removes the namespaces only once Start has reached them.
 */
#include "NmNamespace.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {

// Searches only these four folders, not $PATH; an empty result means the tool is missing, which
// Unavailable reports.
QString Which(const QString& name) {
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

// Sends SIGTERM and waits ten seconds, then SIGKILL with five more. The pointer is reset in every
// case, so a null or already stopped process is a no-op and the Pid accessors then return 0.
void Stop(std::unique_ptr<QProcess>& process) {
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

} // namespace

NmNamespace::NmNamespace(QString authPolkit) : authPolkit_(std::move(authPolkit)) {
    // The names carry the test process's id, so separate test processes get separate namespaces
    // and links. For example, pid 4321 gives znm4321s, znm4321c, znv4321s and znv4321c.
    const QString id = QString::number(::getpid());
    server = QStringLiteral("znm%1s").arg(id);
    client = QStringLiteral("znm%1c").arg(id);
    serverLink = QStringLiteral("znv%1s").arg(id);
    clientLink = QStringLiteral("znv%1c").arg(id);
    ip = Which(QStringLiteral("ip"));
}

NmNamespace::~NmNamespace() {
    Stop(networkManager_);
    Stop(bus_);
    Stop(dnsmasq_);
    // created_ is set before CreateNamespacePair runs, so a pair that failed half way is still
    // removed. A Start that failed on the work folder has nothing to remove.
    if (!created_)
        return;
    for (const QString& ns : {server, client})
        RemoveNamespace(ip, ns);
}

QString NmNamespace::Unavailable() {
    if (::geteuid() != 0)
        return QStringLiteral("needs root to create network namespaces");
    for (const char* tool : {"ip", "dnsmasq", "dbus-daemon", "NetworkManager", "nmcli", "unshare"})
        if (Which(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool) +
                   QStringLiteral(" is not installed (scripts/install-deps.sh installs it)");
    return {};
}

QString NmNamespace::WriteFile(const QString& name, const QByteArray& content) {
    QFile file(work_.filePath(name));
    // A short write fails just like a failed open. Files go into the temporary work folder, which
    // is deleted along with the object.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QStringLiteral("cannot write ") + file.fileName();
    return {};
}

QString NmNamespace::WaitUntil(const QString& what, const std::function<bool()>& done,
                               int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so a condition that already holds succeeds
    // even with a timeout of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return QStringLiteral("timed out waiting for ") + what;
        QThread::msleep(50);
    }
    return {};
}

QString NmNamespace::BusAddress() const {
    return QStringLiteral("unix:path=") + work_.filePath(QStringLiteral("bus"));
}

QProcessEnvironment NmNamespace::ClientEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the system bus address is replaced; the rest of the caller's environment passes
    // through, so nmcli reaches the private daemon instead of the host's.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), BusAddress());
    return env;
}

void NmNamespace::OpenBusToEveryone() {
    // Adds only search permission for group and others, which lets them reach the socket by its
    // path without being able to list the folder.
    QFile::setPermissions(work_.path(),
                          QFile::permissions(work_.path()) | QFile::ExeGroup | QFile::ExeOther);
}

CommandResult NmNamespace::Nmcli(const QStringList& args) const {
    return RunCommand(Which(QStringLiteral("nmcli")), args, 60000, ClientEnvironment());
}

CommandResult NmNamespace::Ip(const QStringList& args) const {
    // The -n prefix makes every command act on the client namespace, never on the test's own.
    return RunCommand(ip, QStringList{"-n", client} + args);
}

void NmNamespace::SetAuthPolkit(const QString& value) {
    authPolkit_ = value;
}

QString NmNamespace::Start() {
    if (!work_.isValid())
        return QStringLiteral("no work folder");
    // The script in StartNetworkManager bind-mounts run and state, keyfile profiles go to conn,
    // and conf.d and sys.d are its configuration folders. Its mounts fail without them.
    for (const char* folder : {"run", "state", "conn", "conf.d", "sys.d"})
        if (!QDir(work_.path()).mkpath(folder))
            return QStringLiteral("cannot create ") + folder;
    created_ = true;
    if (QString error = CreateNamespacePair(ip, server, client, serverLink, clientLink);
        !error.isEmpty())
        return error;

    // DHCP only, no ping check (it would hold every new lease back for three seconds).
    dnsmasq_ = std::make_unique<QProcess>();
    // Error output goes to the test's stderr; standard output stays in the unread pipe.
    dnsmasq_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A session of its own lets a test freeze it through DhcpServerPid without the kernel
    // continuing it behind the test's back.
    StartsInItsOwnSession(*dnsmasq_);
    dnsmasq_->start(ip, QStringList{"netns", "exec", server, Which("dnsmasq")} +
                            DhcpServerArgs(serverLink, work_.path()));
    if (!dnsmasq_->waitForStarted(10000))
        return QStringLiteral("dnsmasq did not start");

    // Any user may own any name and send or receive any message on this bus, which listens on the
    // socket in the work folder.
    if (const QString failed = WriteFile(
            "dbus.conf",
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>system</type><listen>unix:path=%1</listen>"
                "<auth>EXTERNAL</auth><policy context=\"default\">"
                "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>"
                "<allow send_type=\"method_call\"/><allow send_type=\"signal\"/>"
                "<allow send_type=\"method_return\"/><allow send_type=\"error\"/>"
                "<allow receive_type=\"method_call\"/><allow receive_type=\"signal\"/>"
                "<allow receive_type=\"method_return\"/><allow receive_type=\"error\"/>"
                "</policy></busconfig>\n")
                .arg(work_.filePath("bus"))
                .toUtf8());
        !failed.isEmpty())
        return failed;
    bus_ = std::make_unique<QProcess>();
    bus_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With --nofork the daemon stays the started process, so Stop ends the daemon itself.
    bus_->start(ip, {"netns", "exec", client, Which("dbus-daemon"),
                     "--config-file=" + work_.filePath("dbus.conf"), "--nofork", "--nopidfile"});
    if (!bus_->waitForStarted(10000))
        return QStringLiteral("dbus-daemon did not start");
    // waitForStarted only means the process was launched. The socket file appearing shows the
    // daemon is listening before NetworkManager connects to it.
    if (const QString failed = WaitUntil(
            "the bus", [&] { return QFile::exists(work_.filePath("bus")); }, 10000);
        !failed.isEmpty())
        return failed;

    if (const QString failed = StartNetworkManager(); !failed.isEmpty())
        return failed;
    const QStringList add = {"connection",  "add",      "type",        "ethernet",
                             "ifname",      clientLink, "con-name",    profile,
                             "ipv4.method", "auto",     "ipv6.method", "disabled"};
    // The add step runs before the up step; if either fails, Start returns nmcli's output for that
    // step.
    for (const QStringList& step : {add, {"connection", "up", profile}}) {
        const CommandResult result = Nmcli(step);
        if (result.exitCode != 0)
            return QStringLiteral("nmcli %1: %2").arg(step.join(' '), result.output);
    }
    return {};
}

QString NmNamespace::StartNetworkManager() {
    // dns=none and rc-manager=unmanaged keep NetworkManager away from resolv.conf.
    // no-auto-default=* stops it making connections of its own, and unmanaged-devices leaves only
    // clientLink managed. authPolkit_ is read here, which is why SetAuthPolkit only takes effect
    // at the next start.
    const QString nmConf =
        QStringLiteral("[main]\nplugins=keyfile\ndns=none\nrc-manager=unmanaged\n"
                       "hostname-mode=none\nauth-polkit=%1\n"
                       "no-auto-default=*\ndhcp=internal\n"
                       "[keyfile]\npath=%2\n"
                       "unmanaged-devices=except:interface-name:%3\n")
            .arg(authPolkit_, work_.filePath("conn"), clientLink);
    if (const QString failed = WriteFile("NM.conf", nmConf.toUtf8()); !failed.isEmpty())
        return failed;
    // Its own mount namespace: /run and the state folder are the test's; a read-only /sys
    // makes it do without udev. `mount -n` leaves the host's /run alone.
    const QString t = work_.path();
    // QString::arg replaces every %1 with the work folder and %2 with the client namespace's name.
    // Because unshare -u gives NetworkManager its own hostname namespace, the hostname command
    // does not touch the host. The final exec, like ip netns exec and unshare without --fork,
    // replaces its process, so NetworkManagerPid is NetworkManager's own pid.
    const QString script =
        QStringLiteral("mount -n -t tmpfs tmpfs /run && mkdir /run/NetworkManager && "
                       "mount -n --bind %1/run /run/NetworkManager && "
                       "mount -n --bind %1/state /var/lib/NetworkManager && "
                       "mount -n -o remount,bind,ro /sys && hostname %2 && "
                       "DBUS_SYSTEM_BUS_ADDRESS=unix:path=%1/bus exec NetworkManager --no-daemon "
                       "--config=%1/NM.conf --config-dir=%1/conf.d --system-config-dir=%1/sys.d "
                       "--intern-config=%1/state/intern.conf --state-file=%1/state/NM.state "
                       "--pid-file=%1/run/pid")
            .arg(t, client);
    networkManager_ = std::make_unique<QProcess>();
    StartsInItsOwnSession(*networkManager_);
    // Output is appended, so the log keeps what earlier runs printed after a restart.
    networkManager_->setStandardOutputFile(work_.filePath("nm.log"), QIODevice::Append);
    networkManager_->setStandardErrorFile(work_.filePath("nm.log"), QIODevice::Append);
    networkManager_->start(ip, {"netns", "exec", client, Which("unshare"), "-m", "-u",
                                "--propagation", "private", "sh", "-c", script});
    if (!networkManager_->waitForStarted(10000))
        return QStringLiteral("NetworkManager did not start");
    // nmcli -t prints lines such as "znv4321c:disconnected", which matches. "znv4321c:unmanaged"
    // does not match, and the colon keeps a longer name such as znv4321cp from matching.
    const QString managed = clientLink + QStringLiteral(":");
    return WaitUntil(
        "NetworkManager to manage " + clientLink,
        [&] {
            const CommandResult devices = Nmcli({"-t", "-f", "DEVICE,STATE", "device"});
            for (const QString& line : devices.output.split('\n'))
                if (line.startsWith(managed) && !line.endsWith(QLatin1String("unmanaged")))
                    return true;
            return false;
        },
        15000);
}

// Never fails; the empty result only keeps the same shape as StartNetworkManager.
QString NmNamespace::StopNetworkManager() {
    Stop(networkManager_);
    return {};
}

void NmNamespace::KillNetworkManager() {
    // Sends SIGKILL with no SIGTERM first, so NetworkManager gets no chance to take the device
    // down.
    if (networkManager_ && networkManager_->state() != QProcess::NotRunning) {
        networkManager_->kill();
        networkManager_->waitForFinished(10000);
    }
    networkManager_.reset();
}

qint64 NmNamespace::NetworkManagerPid() const {
    // 0 after Stop or KillNetworkManager, because both reset the pointer.
    return networkManager_ ? networkManager_->processId() : 0;
}

qint64 NmNamespace::DhcpServerPid() const {
    return dnsmasq_ ? dnsmasq_->processId() : 0;
}

QString NmNamespace::WaitUntilConnected() {
    return WaitUntil(
        clientLink + " to be connected",
        [&] {
            // GENERAL.STATE prints the numeric state first, for example "100 (connected)"; 100 is
            // NetworkManager's activated state.
            return Nmcli({"-g", "GENERAL.STATE", "device", "show", clientLink})
                .output.startsWith(QLatin1String("100 "));
        },
        15000);
}

void NmNamespace::StopDhcpServer() {
    Stop(dnsmasq_);
}

QString NmNamespace::AddUnmanagedLink(const QString& name) {
    // The pair is called name and name plus "p". Neither fits the unmanaged-devices exception, so
    // NetworkManager leaves both alone. Returns ip's output on failure, empty on success.
    const CommandResult result =
        Ip({"link", "add", name, "type", "veth", "peer", "name", name + QStringLiteral("p")});
    return result.exitCode == 0 ? QString() : result.output;
}
