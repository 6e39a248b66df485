/*
 * Reads and rewrites one interface's IPv4 link state, addresses and main-table default routes over
 * a single rtnetlink socket, which LinkControl opens in its constructor and frees in its
 * destructor. Read builds a LinkSetup from the kernel's link object and from its address and route
 * caches. Apply reads the current setup, compares it with the wanted one through the Same
 * comparisons, and sends the add, delete and link-flag requests in a fixed order. Helpers in the
 * unnamed namespace wrap libnl objects in unique_ptr owners, convert between host-order numbers
 * and nl_addr, and turn negative libnl results into Failure.
 */
#include "LinkSetup.h"

#include "NetshCommand.h"
#include "NetshSystem.h"

#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <linux/if_addr.h>
#include <linux/ip.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netlink/addr.h>
#include <netlink/cache.h>
#include <netlink/errno.h>
#include <netlink/netlink.h>
#include <netlink/route/addr.h>
#include <netlink/route/link.h>
#include <netlink/route/link/inet.h>
#include <netlink/route/route.h>

namespace netsh {

namespace {

// Owners of libnl's reference-counted objects.
struct Release {
    // The overload is picked by the pointer type, so this one deleter serves every Owned<T> below.
    void operator()(nl_addr* object) const { nl_addr_put(object); }
    void operator()(nl_cache* object) const { nl_cache_free(object); }
    void operator()(rtnl_addr* object) const { rtnl_addr_put(object); }
    void operator()(rtnl_route* object) const { rtnl_route_put(object); }
    void operator()(rtnl_link* object) const { rtnl_link_put(object); }
};
template <typename T> using Owned = std::unique_ptr<T, Release>;

// Takes ownership of a freshly allocated libnl object. A null from the allocator becomes a Failure
// rather than a null owner, so callers need no null check.
template <typename T> Owned<T> Made(T* object) {
    if (!object)
        throw Failure{"Out of memory."};
    return Owned<T>(object);
}

// Linear search by Same, not full equality: addresses match on local and prefix only, and routes
// on gateway and metric. A difference only in broadcast, label, flags, lifetimes, protocol or
// onlink therefore makes Apply neither add nor remove anything.
template <typename List, typename Item> bool Contains(const List& list, const Item& one) {
    for (const Item& item : list)
        if (item.Same(one))
            return true;
    return false;
}

std::uint32_t HostOrder(nl_addr* address) {
    if (!address || nl_addr_get_family(address) != AF_INET || nl_addr_get_len(address) != 4)
        return 0;
    std::uint32_t value = 0;
    std::memcpy(&value, nl_addr_get_binary_addr(address), 4);
    return ntohl(value);
}

Owned<nl_addr> Build(std::uint32_t hostOrder, int prefix) {
    const std::uint32_t value = htonl(hostOrder);
    Owned<nl_addr> address = Made(nl_addr_build(AF_INET, &value, 4));
    nl_addr_set_prefixlen(address.get(), prefix);
    return address;
}

std::string Text(const AddressSetup& address) {
    return FormatAddress(address.local) + "/" + std::to_string(address.prefix);
}

// libnl reports errors as negative codes; zero and positive results pass.
void Check(int result, const std::string& what) {
    if (result < 0)
        throw Failure{what + " failed: " + nl_geterror(result) + "."};
}

// The address as the kernel is asked to add or remove it.
Owned<rtnl_addr> AddressObject(int index, const AddressSetup& address) {
    // Carries only what identifies the address (interface, family, local, prefix), which is what a
    // delete needs; Apply sets broadcast, label, flags and lifetimes itself before adding.
    Owned<rtnl_addr> object = Made(rtnl_addr_alloc());
    rtnl_addr_set_ifindex(object.get(), index);
    rtnl_addr_set_family(object.get(), AF_INET);
    rtnl_addr_set_local(object.get(), Build(address.local, address.prefix).get());
    rtnl_addr_set_prefixlen(object.get(), address.prefix);
    return object;
}

Owned<rtnl_route> RouteObject(int index, const DefaultRouteSetup& route) {
    Owned<rtnl_route> object = Made(rtnl_route_alloc());
    rtnl_route_set_family(object.get(), AF_INET);
    rtnl_route_set_table(object.get(), RT_TABLE_MAIN);
    rtnl_route_set_dst(object.get(), Build(0, 0).get());
    rtnl_route_set_priority(object.get(), route.metric);
    rtnl_route_set_protocol(object.get(), std::uint8_t(route.protocol));
    rtnl_route_set_scope(object.get(), RT_SCOPE_UNIVERSE);
    rtnl_route_set_type(object.get(), RTN_UNICAST);
    rtnl_nexthop* hop = rtnl_route_nh_alloc();
    if (!hop)
        throw Failure{"Out of memory."};
    rtnl_route_nh_set_ifindex(hop, index);
    rtnl_route_nh_set_gateway(hop, Build(route.gateway, 32).get());
    // RTNH_F_ONLINK lets the kernel take a gateway that lies outside the interface's subnets.
    if (route.onlink)
        rtnl_route_nh_set_flags(hop, RTNH_F_ONLINK);
    rtnl_route_add_nexthop(object.get(), hop); // the route owns it now
    return object;
}

// Fetches the link's current kernel state by index. A missing interface or a socket error throws
// with the caller's wording.
Owned<rtnl_link> KernelLink(nl_sock* socket, int index, const std::string& what) {
    rtnl_link* link = nullptr;
    Check(rtnl_link_get_kernel(socket, index, nullptr, &link), what);
    return Owned<rtnl_link>(link);
}

// Fills a cache with one dump request. fill has the shape of rtnl_addr_alloc_cache, and RouteCache
// adapts the route dump to it.
Owned<nl_cache> Cached(int (*fill)(nl_sock*, nl_cache**), nl_sock* socket, const char* what) {
    nl_cache* cache = nullptr;
    Check(fill(socket, &cache), what);
    return Owned<nl_cache>(cache);
}

// IPv4 routes only, with flags 0.
int RouteCache(nl_sock* socket, nl_cache** cache) {
    return rtnl_route_alloc_cache(socket, AF_INET, 0, cache);
}

} // namespace

AddressSetup HostAddress(std::uint32_t address, std::uint32_t mask) {
    AddressSetup setup;
    setup.local = address;
    setup.prefix = PrefixOf(mask).value_or(32);
    setup.broadcast = setup.prefix < 31 ? (address | ~mask) : 0;
    return setup;
}

struct LinkControl::Impl {
    // Allocated and connected in LinkControl's constructor and freed in its destructor; null only
    // after a failed connect.
    nl_sock* socket = nullptr;

    // Brings the link up or down, or (promote 0 or 1) sets whether deleting a primary address
    // promotes a secondary one instead of deleting them all.
    void SetLink(int index, const std::string& name, bool up, int promote) {
        // A negative promote selects the up/down change, and only then does up matter.
        const std::string what = promote >= 0 ? "Configuring the interface " + Quoted(name)
                                              : std::string(up ? "Bringing up" : "Taking down") +
                                                    " the interface " + Quoted(name);
        const Owned<rtnl_link> current = KernelLink(socket, index, what);
        const Owned<rtnl_link> change = Made(rtnl_link_alloc());
        if (promote >= 0)
            rtnl_link_inet_set_conf(change.get(), IPV4_DEVCONF_PROMOTE_SECONDARIES,
                                    std::uint32_t(promote));
        else if (up)
            rtnl_link_set_flags(change.get(), IFF_UP);
        else
            rtnl_link_unset_flags(change.get(), IFF_UP);
        // The change object carries only the one attribute set above; current names the link it is
        // applied to.
        Check(rtnl_link_change(socket, current.get(), change.get(), 0), what);
    }

    // Returns false both when the setting cannot be read and when it is 0. In either case Apply
    // turns it on for the deletion and off again afterwards.
    bool Promotes(int index, const std::string& name) {
        const Owned<rtnl_link> current = KernelLink(socket, index, "Reading " + Quoted(name));
        std::uint32_t value = 0;
        return rtnl_link_inet_get_conf(current.get(), IPV4_DEVCONF_PROMOTE_SECONDARIES, &value) ==
                   0 &&
               value != 0;
    }

    // An address that is already gone (NLE_NOADDR or NLE_OBJ_NOTFOUND) counts as deleted, so a
    // stale entry that vanished with an earlier deletion does not fail the switch.
    void Delete(int index, const std::string& name, const AddressSetup& address) {
        const int result = rtnl_addr_delete(socket, AddressObject(index, address).get(), 0);
        if (result != -NLE_NOADDR && result != -NLE_OBJ_NOTFOUND)
            Check(result, "Removing the address " + Text(address) + " from " + Quoted(name));
    }
};

LinkControl::LinkControl() : impl_(std::make_unique<Impl>()) {
    impl_->socket = nl_socket_alloc();
    if (!impl_->socket)
        throw Failure{"Out of memory."};
    // The socket is freed here because the destructor does not run when the constructor throws.
    // Nulling it keeps the pointer from dangling.
    if (const int error = nl_connect(impl_->socket, NETLINK_ROUTE); error < 0) {
        nl_socket_free(impl_->socket);
        impl_->socket = nullptr;
        Check(error, "Opening the kernel's routing interface");
    }
}

LinkControl::~LinkControl() {
    if (impl_->socket)
        nl_socket_free(impl_->socket);
}

int LinkControl::IndexOf(const std::string& name) {
    // if_nametoindex returns 0 for an unknown name.
    const int index = int(::if_nametoindex(name.c_str()));
    if (index <= 0)
        throw Failure{"The interface " + Quoted(name) + " does not exist."};
    return index;
}

LinkSetup LinkControl::Read(int index) {
    LinkSetup setup;
    const std::string what = "Reading interface " + std::to_string(index);
    setup.up = (rtnl_link_get_flags(KernelLink(impl_->socket, index, what).get()) & IFF_UP) != 0;

    // The cache holds every address on the system, so entries of other interfaces and other
    // families are skipped. Of the flags, only IFA_F_NOPREFIXROUTE and IFA_F_NODAD are kept,
    // because those are the ones Apply may set when adding.
    const Owned<nl_cache> addresses = Cached(rtnl_addr_alloc_cache, impl_->socket, what.c_str());
    for (nl_object* item = nl_cache_get_first(addresses.get()); item;
         item = nl_cache_get_next(item)) {
        auto* address = reinterpret_cast<rtnl_addr*>(item);
        if (rtnl_addr_get_ifindex(address) != index || rtnl_addr_get_family(address) != AF_INET)
            continue;
        AddressSetup entry;
        entry.local = HostOrder(rtnl_addr_get_local(address));
        entry.prefix = rtnl_addr_get_prefixlen(address);
        entry.broadcast = HostOrder(rtnl_addr_get_broadcast(address));
        entry.flags = rtnl_addr_get_flags(address) & (IFA_F_NOPREFIXROUTE | IFA_F_NODAD);
        if (const char* label = rtnl_addr_get_label(address))
            entry.label = label;
        entry.validLifetime = rtnl_addr_get_valid_lifetime(address);
        entry.preferredLifetime = rtnl_addr_get_preferred_lifetime(address);
        setup.addresses.push_back(entry);
    }

    const Owned<nl_cache> routes = Cached(RouteCache, impl_->socket, what.c_str());
    for (nl_object* item = nl_cache_get_first(routes.get()); item; item = nl_cache_get_next(item)) {
        auto* route = reinterpret_cast<rtnl_route*>(item);
        nl_addr* destination = rtnl_route_get_dst(route);
        if (rtnl_route_get_table(route) != RT_TABLE_MAIN ||
            rtnl_route_get_type(route) != RTN_UNICAST || rtnl_route_get_nnexthops(route) != 1 ||
            (destination && (nl_addr_get_prefixlen(destination) != 0 || HostOrder(destination))))
            continue;
        rtnl_nexthop* hop = rtnl_route_nexthop_n(route, 0);
        const std::uint32_t gateway = HostOrder(rtnl_route_nh_get_gateway(hop));
        // Routes through another interface, and routes without a gateway, are not recorded, so
        // Apply never removes them.
        if (rtnl_route_nh_get_ifindex(hop) != index || gateway == 0)
            continue;
        DefaultRouteSetup entry;
        entry.gateway = gateway;
        entry.metric = rtnl_route_get_priority(route);
        entry.protocol = rtnl_route_get_protocol(route);
        entry.onlink = (rtnl_route_nh_get_flags(hop) & RTNH_F_ONLINK) != 0;
        setup.defaults.push_back(entry);
    }
    return setup;
}

void LinkControl::Apply(int index, const std::string& name, const LinkSetup& wanted) {
    // New addresses are added before old ones are removed, so the interface is never left without
    // an address, which would take every route through it with it.
    const LinkSetup current = Read(index);
    for (const AddressSetup& address : wanted.addresses) {
        if (Contains(current.addresses, address))
            continue;
        const Owned<rtnl_addr> object = AddressObject(index, address);
        if (address.broadcast)
            rtnl_addr_set_broadcast(object.get(), Build(address.broadcast, 32).get());
        if (!address.label.empty())
            rtnl_addr_set_label(object.get(), address.label.c_str());
        if (address.flags)
            rtnl_addr_set_flags(object.get(), address.flags);
        // 0xFFFFFFFF is the default (forever). Only a finite valid lifetime is passed, together
        // with the preferred one.
        if (address.validLifetime != 0xFFFFFFFFu) {
            rtnl_addr_set_valid_lifetime(object.get(), address.validLifetime);
            rtnl_addr_set_preferred_lifetime(object.get(), address.preferredLifetime);
        }
        Check(rtnl_addr_add(impl_->socket, object.get(), 0),
              "Adding the address " + Text(address) + " to " + Quoted(name));
    }
    // The link comes up once the new addresses are in place and before the old ones go.
    if (wanted.up && !current.up)
        impl_->SetLink(index, name, true, -1);

    std::vector<AddressSetup> stale;
    for (const AddressSetup& address : current.addresses)
        if (!Contains(wanted.addresses, address))
            stale.push_back(address);
    if (!stale.empty()) {
        // Deleting a primary address takes its secondaries with it, a new address of the same
        // subnet among them, unless they are promoted: promote them while the old ones go.
        const bool promoted = impl_->Promotes(index, name);
        if (!promoted)
            impl_->SetLink(index, name, false, 1);
        try {
            for (const AddressSetup& address : stale)
                impl_->Delete(index, name, address);
        } catch (...) {
            if (!promoted)
                impl_->SetLink(index, name, false, 0);
            throw;
        }
        if (!promoted)
            impl_->SetLink(index, name, false, 0);
    }

    // Read again: removing an address may have taken routes with it.
    const std::vector<DefaultRouteSetup> routes =
        stale.empty() ? current.defaults : Read(index).defaults;
    // Routes that are present but not wanted are removed first. A route already gone with its
    // address (NLE_OBJ_NOTFOUND) is not a failure.
    for (const DefaultRouteSetup& route : routes) {
        if (Contains(wanted.defaults, route))
            continue;
        const int result = rtnl_route_delete(impl_->socket, RouteObject(index, route).get(), 0);
        if (result != -NLE_OBJ_NOTFOUND)
            Check(result, "Removing the default route via " + FormatAddress(route.gateway) +
                              " from " + Quoted(name));
    }
    // Compares against routes, not the list after deletion. Anything deleted above was unwanted,
    // so it can never match a wanted route here.
    for (const DefaultRouteSetup& route : wanted.defaults) {
        if (Contains(routes, route))
            continue;
        // Appended: another interface may have a default route of the same metric, and each
        // keeps its own gateway.
        Check(rtnl_route_add(impl_->socket, RouteObject(index, route).get(), NLM_F_APPEND),
              "Setting the default route via " + FormatAddress(route.gateway) + " on " +
                  Quoted(name));
    }

    // The link is taken down last, after the addresses and routes are settled.
    if (!wanted.up && current.up)
        impl_->SetLink(index, name, false, -1);
}

} // namespace netsh
