// Drives the engine against real interfaces: two network namespaces created here, joined by a
// veth pair, dnsmasq serving DHCP (with a DNS server option) in one of them. The engine runs
// inside the other one: the scenario program netns_engine_client is started under
// `ip netns exec`, which also gives it the namespace's own /etc/resolv.conf and /sys. Nothing
// here touches this machine's own interfaces or resolver file.
#include "NetnsSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>

namespace {

const QString kClientProgram = QStringLiteral(NETNS_CLIENT);
const QString kBinFolder = QStringLiteral(NETNS_BIN_FOLDER);
const QString kBadRouterMac = QStringLiteral("02:00:00:00:0b:ad");

QString Which(const QString& name) {
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

// Creates the namespaces and removes everything it created when it goes, including every
// process still running inside them.
class NamespacePair {
public:
    NamespacePair() {
        const QString id = QString::number(::getpid());
        server = QStringLiteral("zt%1s").arg(id);
        client = QStringLiteral("zt%1c").arg(id);
        serverLink = QStringLiteral("zv%1s").arg(id);
        clientLink = QStringLiteral("zv%1c").arg(id);
    }
    ~NamespacePair() {
        for (const QString& ns : {server, client})
            RemoveNamespace(ip, ns);
    }

    // Each step must succeed; the first failure is returned.
    QString Create() {
        if (QString error = CreateNamespacePair(ip, server, client, serverLink, clientLink);
            !error.isEmpty())
            return error;
        // The engine's end is up from the start (NetworkManager brings its own up in its test).
        const QStringList up = {"-n", client, "link", "set", clientLink, "up"};
        if (const CommandResult result = RunCommand(ip, up); result.exitCode != 0)
            return QStringLiteral("ip %1: %2").arg(up.join(' '), result.output);
        return {};
    }

    QString ip = Which(QStringLiteral("ip"));
    QString server, client, serverLink, clientLink;
};

TEST(EngineInNamespaces, SwitchesARealInterface) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to create network namespaces";
    for (const char* tool : {"ip", "dnsmasq", "udhcpc"})
        if (Which(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(QFile::exists(kClientProgram));
    ASSERT_TRUE(QFile::exists(kBinFolder + QStringLiteral("/netsh")));
    ASSERT_TRUE(QFile::exists(kBinFolder + QStringLiteral("/netsh-dhcp-script")));

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    NamespacePair namespaces;
    const QString created = namespaces.Create();
    if (created.contains(QLatin1String("Operation not permitted")))
        GTEST_SKIP() << "network namespaces are not available here: " << created.toStdString();
    ASSERT_TRUE(created.isEmpty()) << created.toStdString();

    // dnsmasq: DHCP only (no DNS service), documentation addresses only.
    QProcess dnsmasq;
    dnsmasq.setProcessChannelMode(QProcess::MergedChannels);
    dnsmasq.start(namespaces.ip,
                  {"netns", "exec", namespaces.server, Which("dnsmasq"), "--keep-in-foreground",
                   "--no-resolv", "--no-hosts", "--port=0", "--user=root",
                   "--interface=" + namespaces.serverLink, "--bind-interfaces",
                   "--dhcp-range=192.0.2.100,192.0.2.150,255.255.255.0,1h",
                   "--dhcp-option=option:router,192.0.2.1",
                   // One hardware address gets a router outside its subnet.
                   "--dhcp-host=" + kBadRouterMac + ",set:badrouter",
                   "--dhcp-option=tag:badrouter,option:router,198.51.100.1",
                   "--dhcp-option=option:dns-server,198.51.100.53",
                   "--dhcp-leasefile=" + work.filePath("leases"),
                   "--pid-file=" + work.filePath("dnsmasq.pid")});
    ASSERT_TRUE(dnsmasq.waitForStarted(10000));

    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTRIO_NETNS_LINK", namespaces.clientLink);
    env.insert("ZENTRIO_NETNS_BAD_ROUTER_MAC", kBadRouterMac);
    env.insert("ZENTRIO_NETNS_RESOLV", "/etc/netns/" + namespaces.client + "/resolv.conf");
    // The tool writes the namespace's file by its own path too: even without the bind mount it
    // could not reach this machine's resolver file.
    env.insert("ZENTRIO_RESOLV_CONF", "/etc/netns/" + namespaces.client + "/resolv.conf");
    env.insert("ZENTRIO_NETSH_STATE_DIR", work.filePath("netsh-state"));
    env.insert("ZENTRIO_SYSTEM_DIR", kBinFolder);
    env.insert("XDG_CONFIG_HOME", work.filePath("config"));
    env.insert("XDG_DATA_HOME", work.filePath("data"));
    client.setProcessEnvironment(env);
    client.start(namespaces.ip, {"netns", "exec", namespaces.client, kClientProgram});
    ASSERT_TRUE(client.waitForStarted(10000));
    const bool finished = client.waitForFinished(240000);
    if (!finished)
        client.kill();
    const QString output = QString::fromUtf8(client.readAll());
    dnsmasq.kill();
    dnsmasq.waitForFinished(5000);

    ASSERT_TRUE(finished) << "the scenario did not finish:\n" << output.toStdString();
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(client.exitCode(), 0) << output.toStdString();
    // The scenario ran its cases instead of skipping them.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ]"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("SKIPPED"))) << output.toStdString();
}

} // namespace
