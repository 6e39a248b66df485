#pragma once
// The only place that changes the machine's network configuration: four operations turned
// into parameter texts for the system's netsh tool, each run once and judged by its exit code.
#include "CommandLineTool.h"
#include "uExceptions.h"

#include <QString>
#include <memory>

class ENetsh : public Exception {
    using Exception::Exception;
};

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
    void SetDnsDhcp();

    // The parameter texts, exactly as netsh receives them.
    QString IpAddressParams(const QString& AAddress, const QString& AMask,
                            const QString& AGateway) const;
    QString IpDhcpParams() const;
    QString DnsAddressParams(const QString& AAddress) const;
    QString DnsDhcpParams() const;

    // The tool's path: the system folder joined with the tool's file name.
    static QString ToolPath();
    static QString ToolFileName();

    // The runner, reused for every run (its results stay readable until the next one).
    TCommandLineTool& Runner() { return *FCmd; }

private:
    void Run(const QString& AParams);

    std::unique_ptr<TCommandLineTool> FCmd;
    QString FAdapterName;
};
