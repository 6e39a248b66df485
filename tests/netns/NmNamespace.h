#pragma once
// NetworkManager confined to a network namespace of the test: a server namespace with dnsmasq
// (DHCP with a router and a DNS server option) joined by a veth pair to a client namespace in
// which NetworkManager runs on a private system bus, in a mount namespace of its own, managing
// only the client end of the veth pair. The host's interfaces, resolver file and system bus
// are never touched. Everything is removed again when the object goes.
#include "NetnsSupport.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class NmNamespace {
public:
    // authPolkit: NetworkManager's main.auth-polkit ("false" lets every user change
    // everything, "root-only" denies every other user).
    explicit NmNamespace(QString authPolkit = QStringLiteral("false"));
    ~NmNamespace();
    NmNamespace(const NmNamespace&) = delete;
    NmNamespace& operator=(const NmNamespace&) = delete;

    // Why these tests cannot run here (not root, a program missing), empty when they can.
    static QString Unavailable();

    // Namespaces, dnsmasq, the bus and NetworkManager managing the veth end, with a DHCP
    // connection profile active on it. Empty, or the first step that failed.
    QString Start();
    QString StartNetworkManager();
    QString StopNetworkManager();
    // Ends it at once, as a crash would (it leaves the device as it is).
    void KillNetworkManager();
    // Their processes, to freeze them (0 when not running).
    qint64 NetworkManagerPid() const;
    qint64 DhcpServerPid() const;
    // Until NetworkManager reports the veth end connected (after it started again).
    QString WaitUntilConnected();
    void StopDhcpServer();

    // nmcli on the private bus.
    CommandResult Nmcli(const QStringList& args) const;
    // `ip -n <client namespace> ...`
    CommandResult Ip(const QStringList& args) const;
    // A second veth pair in the client namespace that NetworkManager does not manage.
    QString AddUnmanagedLink(const QString& name);
    // Changes main.auth-polkit; takes effect at NetworkManager's next start.
    void SetAuthPolkit(const QString& value);

    // The environment a client needs to reach this NetworkManager.
    QString BusAddress() const;
    QProcessEnvironment ClientEnvironment() const;
    // Lets other users reach the bus (the work folder is private otherwise).
    void OpenBusToEveryone();

    QString client, server, clientLink, serverLink;
    QString profile = QStringLiteral("zentrio-test");
    QString ip;

private:
    QString WriteFile(const QString& name, const QByteArray& content);
    QString WaitUntil(const QString& what, const std::function<bool()>& done, int timeoutMs);

    QString authPolkit_;
    QTemporaryDir work_;
    std::unique_ptr<QProcess> dnsmasq_, bus_, networkManager_;
    bool created_ = false;
};
