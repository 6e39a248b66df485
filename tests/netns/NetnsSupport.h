#pragma once
// Running programs by argument vector for the namespace tests.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <unistd.h>

struct CommandResult {
    int exitCode = -1;
    QString output; // standard output followed by standard error
};

inline CommandResult RunCommand(const QString& program, const QStringList& args,
                                int timeoutMs = 60000,
                                const QProcessEnvironment& env = QProcessEnvironment()) {
    QProcess process;
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(program, args);
    CommandResult result;
    if (!process.waitForStarted(timeoutMs)) {
        result.output = QStringLiteral("cannot start ") + program;
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        result.output = QStringLiteral("timed out: ") + program + " " + args.join(' ');
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput()) +
                    QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A process the test stops (SIGSTOP) starts in a session of its own, so that only the test
// continues it: in the test's own process group, the kernel continues every stopped member
// (SIGHUP, then SIGCONT) once the group is orphaned, as when the shell job that started the
// tests ends while they run on. NetworkManager survives that SIGHUP (it rereads its
// configuration) and would answer while the test holds it frozen.
inline void StartsInItsOwnSession(QProcess& process) {
    process.setChildProcessModifier([] { ::setsid(); });
}

// Removes a network namespace the test made: every process still inside it first, then the
// namespace and its /etc/netns entry.
inline void RemoveNamespace(const QString& ip, const QString& ns) {
    const CommandResult pids = RunCommand(ip, {"netns", "pids", ns});
    for (const QString& pid : pids.output.split('\n', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = pid.trimmed().toInt(&ok);
        if (ok && number > 1)
            ::kill(number, SIGKILL);
    }
    RunCommand(ip, {"netns", "del", ns});
    QDir(QStringLiteral("/etc/netns/") + ns).removeRecursively();
}

// dnsmasq's arguments as the DHCP server of the server link, in the foreground: DHCP only (no
// DNS service), documentation addresses with a router and a DNS server option, without the
// ping check that holds every new lease back for seconds; its files in the folder.
inline QStringList DhcpServerArgs(const QString& serverLink, const QString& folder) {
    return {"--keep-in-foreground",
            "--no-resolv",
            "--no-hosts",
            "--port=0",
            "--user=root",
            "--no-ping",
            "--interface=" + serverLink,
            "--bind-interfaces",
            "--dhcp-range=192.0.2.100,192.0.2.150,255.255.255.0,1h",
            "--dhcp-option=option:router,192.0.2.1",
            "--dhcp-option=option:dns-server,198.51.100.53",
            "--dhcp-leasefile=" + folder + "/leases",
            "--pid-file=" + folder + "/dnsmasq.pid"};
}

// Makes two namespaces joined by a veth pair (both ends created inside them, never in this
// one), the server end 192.0.2.1/24 and up, loopback up in both. Each namespace's own resolver
// file exists first, so no `ip netns exec` sees this machine's. The first failure is returned.
inline QString CreateNamespacePair(const QString& ip, const QString& server, const QString& client,
                                   const QString& serverLink, const QString& clientLink) {
    for (const QString& ns : {server, client}) {
        const QString folder = QStringLiteral("/etc/netns/") + ns;
        QFile resolv(folder + QStringLiteral("/resolv.conf"));
        if (!QDir().mkpath(folder) || !resolv.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write ") + resolv.fileName();
        resolv.write("# test resolver file\nnameserver 203.0.113.53\n");
    }
    const QList<QStringList> steps = {
        {"netns", "add", server},
        {"netns", "add", client},
        {"-n", server, "link", "add", serverLink, "type", "veth", "peer", "name", clientLink,
         "netns", client},
        {"-n", server, "addr", "add", "192.0.2.1/24", "dev", serverLink},
        {"-n", server, "link", "set", "lo", "up"},
        {"-n", server, "link", "set", serverLink, "up"},
        {"-n", client, "link", "set", "lo", "up"},
    };
    for (const QStringList& step : steps) {
        const CommandResult result = RunCommand(ip, step);
        if (result.exitCode != 0)
            return QStringLiteral("ip %1: %2").arg(step.join(' '), result.output);
    }
    return {};
}
