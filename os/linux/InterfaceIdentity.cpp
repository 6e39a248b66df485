#include "os/linux/InterfaceIdentity.h"

#include "os/Registry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ifaddrs.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace os {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

bool AllZero(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i])
            return false;
    return true;
}

class Socket {
public:
    Socket(int domain, int type, int protocol) : fd_(::socket(domain, type, protocol)) {}
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The six bytes of the permanent hardware address, empty when the interface has none (VLANs,
// bridges, bonds and veth pairs have none, and may carry another interface's current one).
std::string PermanentAddress(int fd, const std::string& name) {
    if (fd < 0 || name.size() >= IFNAMSIZ)
        return {};
    // struct ethtool_perm_addr followed by room for the kernel's largest hardware address.
    constexpr unsigned kMaxAddressLength = 32;
    alignas(
        ethtool_perm_addr) unsigned char buffer[sizeof(ethtool_perm_addr) + kMaxAddressLength] = {};
    auto* perm = reinterpret_cast<ethtool_perm_addr*>(buffer);
    perm->cmd = ETHTOOL_GPERMADDR;
    perm->size = kMaxAddressLength;
    ifreq request{};
    std::memcpy(request.ifr_name, name.c_str(), name.size());
    request.ifr_data = reinterpret_cast<char*>(buffer);
    const unsigned char* permanent = buffer + sizeof(ethtool_perm_addr);
    if (::ioctl(fd, SIOCETHTOOL, &request) == 0 && perm->size == 6 && !AllZero(permanent, 6))
        return Hex(permanent, 6);
    return {};
}

// The six bytes of the current hardware address, empty when there is none.
std::string CurrentAddress(int fd, const std::string& name) {
    if (fd < 0 || name.size() >= IFNAMSIZ)
        return {};
    ifreq current{};
    std::memcpy(current.ifr_name, name.c_str(), name.size());
    if (::ioctl(fd, SIOCGIFHWADDR, &current) == 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(current.ifr_hwaddr.sa_data);
        if (!AllZero(bytes, 6))
            return Hex(bytes, 6);
    }
    return {};
}

// FNV-1a, folded to 48 bits, as twelve hex digits.
std::string Hash48(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char ch : text) {
        hash ^= ch;
        hash *= 0x100000001b3ULL;
    }
    unsigned char bytes[6];
    for (int i = 0; i < 6; ++i)
        bytes[i] = static_cast<unsigned char>((hash ^ (hash >> 48)) >> (8 * (5 - i)));
    return Hex(bytes, 6);
}

std::string NameGuid(const std::string& name, unsigned salt) {
    return "{5A454E54-4E41-4D45-8000-" + Hash48(salt ? name + "#" + std::to_string(salt) : name) +
           "}";
}

// An interface's own GUID, before collisions are resolved.
std::string GuidFor(const InterfaceIdentity& identity) {
    if (!identity.permanentAddress.empty())
        return "{5A454E54-4D41-4300-8000-" + identity.permanentAddress + "}";
    // The current address alone may be another interface's (a VLAN's is its parent's, a
    // bridge's one of its ports'); with the name it is still stable across refreshes.
    if (!identity.currentAddress.empty())
        return "{5A454E54-4D41-4E4D-8000-" + Hash48(identity.currentAddress + "/" + identity.name) +
               "}";
    return NameGuid(identity.name, 0);
}

} // namespace

std::vector<InterfaceIdentity> Identities(const std::vector<std::string>& names) {
    Socket socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::vector<InterfaceIdentity> identities;
    for (const std::string& name : names)
        identities.push_back(
            {name, PermanentAddress(socket.fd(), name), CurrentAddress(socket.fd(), name)});
    return identities;
}

std::vector<std::string> InterfaceNames(const ifaddrs* list) {
    std::vector<std::string> names;
    for (const ifaddrs* item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_PACKET)
            continue;
        if ((item->ifa_flags & IFF_LOOPBACK) ||
            std::find(names.begin(), names.end(), item->ifa_name) != names.end())
            continue;
        names.push_back(item->ifa_name);
    }
    return names;
}

std::vector<std::string> ConnectionGuids(const std::vector<InterfaceIdentity>& interfaces) {
    std::vector<std::string> guids;
    std::set<std::string> taken; // folded
    for (const InterfaceIdentity& identity : interfaces) {
        std::string guid = GuidFor(identity);
        // Two interfaces with one permanent address (or, unlikely, one hash): the later one
        // takes a GUID of its name, so that neither hides the other.
        for (unsigned salt = 0; taken.count(FoldKeyName(guid)); ++salt)
            guid = NameGuid(identity.name, salt);
        taken.insert(FoldKeyName(guid));
        guids.push_back(std::move(guid));
    }
    return guids;
}

std::string ConnectionGuid(const std::string& interfaceName) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return GuidFor(Identities({interfaceName}).front());
    const std::vector<std::string> names = InterfaceNames(list);
    ::freeifaddrs(list);
    const auto at = std::find(names.begin(), names.end(), interfaceName);
    if (at == names.end())
        return GuidFor(Identities({interfaceName}).front());
    return ConnectionGuids(Identities(names))[std::size_t(at - names.begin())];
}

} // namespace os
