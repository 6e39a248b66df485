#pragma once
// The part of an interface's IPv4 configuration a switch replaces: whether the link is up, its
// addresses and the default routes through it (main table). Read and changed over rtnetlink in
// this process. Other routes are never touched, except those the kernel derives from an
// address, which come and go with it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace netsh {

struct AddressSetup {
    std::uint32_t local = 0; // host byte order
    int prefix = 32;
    std::uint32_t broadcast = 0; // 0: none
    std::uint32_t flags = 0;     // IFA_F_* that are set on adding (IFA_F_NOPREFIXROUTE ...)
    std::string label;           // empty: the interface's name
    std::uint32_t validLifetime = 0xFFFFFFFFu;
    std::uint32_t preferredLifetime = 0xFFFFFFFFu;
    bool Same(const AddressSetup& other) const {
        return local == other.local && prefix == other.prefix;
    }
};

struct DefaultRouteSetup {
    std::uint32_t gateway = 0; // host byte order
    std::uint32_t metric = 0;
    int protocol = 3; // RTPROT_BOOT, as ip adds routes
    bool onlink = false;
    bool Same(const DefaultRouteSetup& other) const {
        return gateway == other.gateway && metric == other.metric;
    }
};

struct LinkSetup {
    bool up = false;
    std::vector<AddressSetup> addresses;     // in the kernel's order (primary first)
    std::vector<DefaultRouteSetup> defaults; // in the kernel's order
};

// A host address in a subnet, with its broadcast address as `ip ... broadcast +` computes it.
AddressSetup HostAddress(std::uint32_t address, std::uint32_t mask);

// One rtnetlink connection. Every failure throws Failure with a one-line reason.
class LinkControl {
public:
    LinkControl();
    ~LinkControl();
    LinkControl(const LinkControl&) = delete;
    LinkControl& operator=(const LinkControl&) = delete;

    // The interface's index; Failure when it does not exist.
    int IndexOf(const std::string& name);
    LinkSetup Read(int index);
    // Makes the interface's setup the wanted one, changing only what differs: new addresses
    // are added, the link comes up, old addresses go (only now: an interface left without any
    // address loses every route through it, hand-made ones too), then the old default routes
    // go and the new ones come. Not all-or-nothing by itself: the caller puts back what Read
    // returned when this fails.
    void Apply(int index, const std::string& name, const LinkSetup& wanted);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace netsh
