#pragma once
// The only place that changes the machine's network configuration: the address and DNS
// operations turned into the arguments of the system's netsh tool, each run once and judged by
// its exit code.
#include "CommandLineTool.h"
#include "uExceptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ENetsh : public Exception {
    using Exception::Exception;
};

// The command (program and its own arguments) that starts the tool at ATool with the rights a
// change of the adapter AAdapterName needs, the tool's path and arguments following it as
// further arguments; empty to run the tool itself.
using TToolLauncher = std::function<QStringList(const QString& ATool, const QString& AAdapterName)>;

class TNetsh {
public:
    TNetsh();
    ~TNetsh();
    TNetsh(const TNetsh&) = delete;
    TNetsh& operator=(const TNetsh&) = delete;

    // The name of the network connection to configure.
    const QString& AdapterName() const { return FAdapterName; }
    void SetAdapterName(const QString& AValue) { FAdapterName = AValue; }

    // Each returns when netsh has ended; a non-zero exit code raises ENetsh with its output.
    void SetIpAddress(const QString& AAddress, const QString& AMask, const QString& AGateway);
    void SetIpDhcp();
    void SetDnsAddress(const QString& AAddress);
    // Adds a further static DNS server at the position AIndex (2 for the second), after
    // SetDnsAddress has set the first.
    void AddDnsAddress(const QString& AAddress, int AIndex);
    void SetDnsDhcp();

    // The arguments, exactly as netsh receives them: the connection name is one argument,
    // whatever characters it holds.
    QStringList IpAddressArguments(const QString& AAddress, const QString& AMask,
                                   const QString& AGateway) const;
    QStringList IpDhcpArguments() const;
    QStringList DnsAddressArguments(const QString& AAddress) const;
    QStringList AddDnsArguments(const QString& AAddress, int AIndex) const;
    QStringList DnsDhcpArguments() const;

    // The tool's path: the system folder joined with the tool's file name.
    static QString ToolPath();
    static QString ToolFileName();

    // The launcher of every run: the system's (pkexec where only the installed polkit action
    // gives the rights) unless replaced; returns the previous one. An empty one restores it.
    static TToolLauncher SetToolLauncher(TToolLauncher ALauncher);
    // The message for a launcher that ended with AExitCode without running the tool (the
    // user dismissed or was refused the rights), empty for any other exit code. ALauncherOutput
    // is what the launcher wrote.
    static QString LauncherFailure(std::uint32_t AExitCode, const QString& ALauncherOutput);

    // The runner, reused for every run (its results stay readable until the next one).
    TCommandLineTool& Runner() { return *FCmd; }

private:
    void Run(const QStringList& AArguments);

    std::unique_ptr<TCommandLineTool> FCmd;
    QString FAdapterName;
};
