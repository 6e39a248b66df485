#include "NetshApply.h"

#include "NetshBackend.h"
#include "NetshSystem.h"
#include "os/linux/NetshState.h"

namespace netsh {

void Apply(const Command& command) {
    CheckInterface(command.interfaceName);
    const std::unique_ptr<Backend> backend = MakeDirectBackend(os::NetshStateFolder());
    switch (command.operation) {
    case Operation::AddressStatic:
        backend->SetStaticAddress(command);
        break;
    case Operation::AddressDhcp:
        backend->SetDhcpAddress(command);
        break;
    case Operation::DnsStatic:
        backend->SetStaticDns(command);
        break;
    case Operation::DnsDhcp:
        backend->SetDhcpDns(command);
        break;
    }
}

} // namespace netsh
