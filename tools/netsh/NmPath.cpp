#include "NmPath.h"

#include "NetshSystem.h"
#include "TestHooks.h"
#include "os/linux/NmDevice.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <optional>
#include <sstream>
#include <thread>

namespace netsh {

namespace {

using os::nm::Bus;
using os::nm::BusError;
using os::nm::Variant;

// Settings.Connection.Update2 flags: save to disk; leave the device alone (the new settings
// are applied to it by the Reapply sent together with the update).
constexpr guint32 kUpdateToDisk = 0x1;
constexpr guint32 kUpdateNoReapply = 0x40;
// Device.Reapply flags: none. The one that keeps addresses and routes NetworkManager did not
// make (0x1, "preserve-external-ip") makes NetworkManager 1.42 start the device's IPv6 anew,
// so that even the connection's own IPv6 addresses are gone afterwards; without it, the
// connection's IPv6 configuration stays as it is.
constexpr guint32 kReapplyFlags = 0;
// How long a switch waits for NetworkManager to announce the change it made.
constexpr int kAnnouncementWaitMs = 500;
// Calls that may wait for the user at the desktop's authentication prompt.
constexpr int kAuthorizedCallTimeoutMs = 60000;
// connection.multi-connect values that let one profile be active on several devices.
constexpr gint32 kMultiConnectManualMultiple = 2;
constexpr gint32 kMultiConnectMultiple = 3;

std::string Seconds(int ms) {
    if (ms % 1000 == 0)
        return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
    char text[32];
    std::snprintf(text, sizeof text, "%.1f seconds", ms / 1000.0);
    return text;
}

// Why a call failed, as a sentence.
std::string Cause(const BusError& error, const std::string& name, int answerMs) {
    if (error.TimedOut())
        return "NetworkManager did not answer within " + Seconds(answerMs) + ".";
    if (error.NotRunning())
        return "NetworkManager stopped during the switch on the interface " + Quoted(name) + ".";
    const std::string nm = error.NmError();
    if (nm == "PermissionDenied" || nm == "NotAllowed" ||
        error.name == "org.freedesktop.DBus.Error.AccessDenied")
        return "NetworkManager does not allow this user to change the connection of the "
               "interface " +
               Quoted(name) + ".";
    if (nm == "VersionIdMismatch")
        return "The connection of the interface " + Quoted(name) + " changed meanwhile.";
    if (nm == "NotActive")
        return "The connection of the interface " + Quoted(name) + " is not active any more.";
    std::string message = error.message;
    if (message.empty() || message.back() != '.')
        message += '.';
    return "NetworkManager refused the change on the interface " + Quoted(name) + ": " + message;
}

// Whether NetworkManager answers, so that it can be asked to put something back.
bool Answers(const BusError& error) {
    return !error.TimedOut() && !error.NotRunning();
}

// What of a change reached NetworkManager: the saved connection, the device, or both.
struct Written {
    bool saved = false;
    bool applied = false;
    BusError error; // of the first that failed
};

// What is in force afterwards, when some of the new settings remain.
std::string InForce(bool saved, bool applied, const std::string& name) {
    const std::string of = "The new settings of the interface " + Quoted(name);
    if (saved && applied)
        return of + " are saved and in force.";
    if (saved)
        return of + " are saved but not in force; they take effect when its connection is next "
                    "activated.";
    if (applied)
        return of + " are in force but not saved; the saved ones come back when its connection "
                    "is next activated.";
    return "The interface " + Quoted(name) + " keeps its previous settings.";
}

GVariant* AddressList(const Command& command) {
    GVariantBuilder address;
    g_variant_builder_init(&address, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&address, "{sv}", "address",
                          g_variant_new_string(FormatAddress(command.address).c_str()));
    g_variant_builder_add(&address, "{sv}", "prefix",
                          g_variant_new_uint32(guint32(PrefixOf(command.mask).value_or(32))));
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("aa{sv}"));
    g_variant_builder_add_value(&list, g_variant_builder_end(&address));
    return g_variant_builder_end(&list);
}

// The setting's routes without its default routes, plus the command's gateway as the one
// default route with the command's metric: a default route of its own, as the direct path
// makes it, leaves the metric of every other route of the connection alone.
GVariant* RoutesWithGateway(GVariant* ipv4, const Command& command) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("aa{sv}"));
    const Variant routes(ipv4 ? g_variant_lookup_value(ipv4, "route-data", G_VARIANT_TYPE("aa{sv}"))
                              : nullptr);
    for (gsize i = 0; routes && i < g_variant_n_children(routes.get()); ++i) {
        const Variant route(g_variant_get_child_value(routes.get(), i));
        if (os::nm::UintIn(route.get(), "prefix").value_or(32) != 0)
            g_variant_builder_add_value(&list, route.get());
    }
    if (command.operation == Operation::AddressStatic && command.gateway) {
        GVariantBuilder route;
        g_variant_builder_init(&route, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&route, "{sv}", "dest", g_variant_new_string("0.0.0.0"));
        g_variant_builder_add(&route, "{sv}", "prefix", g_variant_new_uint32(0));
        g_variant_builder_add(&route, "{sv}", "next-hop",
                              g_variant_new_string(FormatAddress(*command.gateway).c_str()));
        g_variant_builder_add(&route, "{sv}", "metric", g_variant_new_uint32(command.metric));
        g_variant_builder_add_value(&list, g_variant_builder_end(&route));
    }
    return g_variant_builder_end(&list);
}

// The static DNS servers of an ipv4 setting (null: none), as dotted texts.
std::vector<std::string> StaticDnsOf(GVariant* ipv4) {
    if (!ipv4)
        return {};
    const Variant dns = os::nm::Own(g_variant_lookup_value(ipv4, "dns", G_VARIANT_TYPE("au")));
    return os::nm::DottedList(dns.get());
}

GVariant* DnsList(const std::vector<std::string>& servers) {
    std::vector<guint32> values;
    for (const std::string& server : servers)
        values.push_back(htonl(ParseAddress(server).value_or(0)));
    return g_variant_new_fixed_array(G_VARIANT_TYPE_UINT32, values.data(), values.size(),
                                     sizeof(guint32));
}

// The servers the ipv4 setting is to have after adding the command's as the second one.
std::vector<std::string> WithSecondDns(GVariant* ipv4, const Command& command) {
    std::vector<std::string> servers = StaticDnsOf(ipv4);
    servers.resize(std::min<std::size_t>(servers.size(), 1));
    servers.push_back(FormatAddress(command.address));
    return servers;
}

// The ipv4 setting (null: all defaults) with the part the command names replaced.
GVariant* ChangedIpv4(GVariant* ipv4, const Command& command) {
    GVariantDict dict;
    g_variant_dict_init(&dict, ipv4);
    // Twins of the values set here (the deprecated addresses and routes of address-data and
    // route-data; dns-data of dns in newer versions) would compete with the new values.
    g_variant_dict_remove(&dict, "addresses");
    g_variant_dict_remove(&dict, "routes");
    if (command.operation == Operation::DnsStatic || command.operation == Operation::DnsDhcp ||
        command.operation == Operation::DnsAddSecond)
        g_variant_dict_remove(&dict, "dns-data");
    switch (command.operation) {
    case Operation::AddressStatic:
        g_variant_dict_insert_value(&dict, "method", g_variant_new_string("manual"));
        g_variant_dict_insert_value(&dict, "address-data", AddressList(command));
        g_variant_dict_insert_value(&dict, "route-data", RoutesWithGateway(ipv4, command));
        g_variant_dict_remove(&dict, "gateway");
        break;
    case Operation::AddressDhcp:
        g_variant_dict_insert_value(&dict, "method", g_variant_new_string("auto"));
        g_variant_dict_insert_value(&dict, "address-data",
                                    g_variant_new_array(G_VARIANT_TYPE("a{sv}"), nullptr, 0));
        g_variant_dict_insert_value(&dict, "route-data", RoutesWithGateway(ipv4, command));
        g_variant_dict_remove(&dict, "gateway");
        break;
    case Operation::DnsStatic:
        g_variant_dict_insert_value(&dict, "dns", DnsList({FormatAddress(command.address)}));
        g_variant_dict_insert_value(&dict, "ignore-auto-dns", g_variant_new_boolean(TRUE));
        break;
    case Operation::DnsAddSecond:
        g_variant_dict_insert_value(&dict, "dns", DnsList(WithSecondDns(ipv4, command)));
        g_variant_dict_insert_value(&dict, "ignore-auto-dns", g_variant_new_boolean(TRUE));
        break;
    case Operation::DnsDhcp:
        g_variant_dict_insert_value(&dict, "dns",
                                    g_variant_new_array(G_VARIANT_TYPE_UINT32, nullptr, 0));
        g_variant_dict_insert_value(&dict, "ignore-auto-dns", g_variant_new_boolean(FALSE));
        break;
    }
    return g_variant_dict_end(&dict);
}

// The connection's settings with the ipv4 setting changed; every other setting as it was.
Variant Changed(GVariant* connection, const Command& command) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sa{sv}}"));
    bool hadIpv4 = false;
    GVariantIter iter;
    g_variant_iter_init(&iter, connection);
    const gchar* name = nullptr;
    GVariant* setting = nullptr;
    while (g_variant_iter_next(&iter, "{&s@a{sv}}", &name, &setting)) {
        const bool ipv4 = std::strcmp(name, "ipv4") == 0;
        hadIpv4 = hadIpv4 || ipv4;
        g_variant_builder_add(&builder, "{s@a{sv}}", name,
                              ipv4 ? ChangedIpv4(setting, command) : setting);
        g_variant_unref(setting);
    }
    if (!hadIpv4)
        g_variant_builder_add(&builder, "{s@a{sv}}", "ipv4", ChangedIpv4(nullptr, command));
    return os::nm::Own(g_variant_builder_end(&builder));
}

// Whether the profile may be active on other devices too: saving it would change theirs.
bool SharedProfile(GVariant* connection) {
    const Variant setting = os::nm::SettingIn(connection, "connection");
    gint32 multiConnect = 0;
    return setting && g_variant_lookup(setting.get(), "multi-connect", "i", &multiConnect) &&
           (multiConnect == kMultiConnectManualMultiple || multiConnect == kMultiConnectMultiple);
}

// Whether the connection shares its network with others (IPv4 method "shared").
bool SharesNetwork(GVariant* connection) {
    return os::nm::StringIn(os::nm::SettingIn(connection, "ipv4").get(), "method") == "shared";
}

struct Applied {
    Variant settings;
    guint64 version = 0;
};

Applied AppliedConnection(Bus& bus, const std::string& device, BusError& error) {
    Applied applied;
    const Variant reply = bus.Call(device.c_str(), os::nm::kDevice, "GetAppliedConnection",
                                   g_variant_new("(u)", 0u), "(a{sa{sv}}t)", error);
    if (reply) {
        GVariant* settings = nullptr;
        g_variant_get(reply.get(), "(@a{sa{sv}}t)", &settings, &applied.version);
        applied.settings.reset(settings);
    }
    return applied;
}

Variant SavedSettings(Bus& bus, const std::string& profile, BusError& error) {
    const Variant reply = bus.Call(profile.c_str(), os::nm::kSettingsConnection, "GetSettings",
                                   nullptr, "(a{sa{sv}})", error);
    return reply ? Variant(g_variant_get_child_value(reply.get(), 0)) : nullptr;
}

// Saves the one and applies the other to the device, both sent at once; either may be null
// (left out). The device's version is read first unless given.
Written Write(Bus& bus, const os::nm::Device& device, GVariant* saved, GVariant* applied,
              std::optional<guint64> version = std::nullopt) {
    Written written;
    if (applied && !version) {
        const Applied now = AppliedConnection(bus, device.path, written.error);
        if (!now.settings && !Answers(written.error))
            return written; // nothing is sent to a NetworkManager that does not answer
        if (!now.settings)
            applied = nullptr; // not sent: the device keeps what it runs
        version = now.version;
    }
    std::vector<Bus::Request> requests;
    if (saved)
        requests.push_back(
            {device.settings.c_str(), os::nm::kSettingsConnection, "Update2",
             g_variant_new("(@a{sa{sv}}u@a{sv})", saved, kUpdateToDisk | kUpdateNoReapply,
                           g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
             "(a{sv})"});
    if (applied)
        requests.push_back({device.path.c_str(), os::nm::kDevice, "Reapply",
                            g_variant_new("(@a{sa{sv}}tu)", applied, *version, kReapplyFlags),
                            "()"});
    const std::vector<Bus::Reply> replies = bus.CallTogether(requests, kAuthorizedCallTimeoutMs);
    std::size_t next = 0;
    const auto take = [&](bool sent, bool& done) {
        if (!sent)
            return;
        const Bus::Reply& reply = replies[next++];
        done = reply.value != nullptr;
        if (!done && written.error.name.empty() && written.error.message.empty())
            written.error = reply.error;
    };
    take(saved != nullptr, written.saved);
    take(applied != nullptr, written.applied);
    return written;
}

// What the device must show in the kernel once NetworkManager has committed a switch: the
// address, and the default route through the gateway with its metric.
struct InKernel {
    std::uint32_t address = 0; // host byte order
    std::uint32_t mask = 0;
    std::optional<std::uint32_t> gateway;
    unsigned metric = 0;
};

bool HasAddress(const std::string& name, const InKernel& wanted) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (const ifaddrs* item = list; item && !found; item = item->ifa_next)
        if (item->ifa_name && name == item->ifa_name && item->ifa_addr && item->ifa_netmask &&
            item->ifa_addr->sa_family == AF_INET)
            found =
                ntohl(reinterpret_cast<const sockaddr_in*>(item->ifa_addr)->sin_addr.s_addr) ==
                    wanted.address &&
                ntohl(reinterpret_cast<const sockaddr_in*>(item->ifa_netmask)->sin_addr.s_addr) ==
                    wanted.mask;
    ::freeifaddrs(list);
    return found;
}

// From the kernel's routing table as /proc lists it (hexadecimal, network byte order).
bool HasDefaultRoute(const std::string& name, std::uint32_t gateway, unsigned metric) {
    std::ifstream table("/proc/net/route");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, destination, via, flags, refs, use, priority;
        if (!(fields >> device >> destination >> via >> flags >> refs >> use >> priority))
            continue;
        if (device == name && std::stoul(destination, nullptr, 16) == 0 &&
            ntohl(std::uint32_t(std::stoul(via, nullptr, 16))) == gateway &&
            std::stoul(priority) == metric)
            return true;
    }
    return false;
}

// Until the kernel shows what NetworkManager committed: it answers a Reapply before it has
// changed the device. False at the deadline.
bool WaitUntilInKernel(const std::string& name, const InKernel& wanted, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!HasAddress(name, wanted) ||
           (wanted.gateway && !HasDefaultRoute(name, *wanted.gateway, wanted.metric))) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

enum class LeaseWait { Bound, NoLease, Unanswered };

// Until the device holds a DHCP lease (its address and mask go to lease), at most timeoutMs;
// Unanswered (with the error) when NetworkManager stopped answering or went away meanwhile.
LeaseWait WaitForLease(Bus& bus, const std::string& device, int timeoutMs, InKernel& lease,
                       BusError& error) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const Variant config = bus.Property(device.c_str(), os::nm::kDevice, "Dhcp4Config", error);
        if (!config)
            return LeaseWait::Unanswered;
        const char* path = g_variant_get_string(config.get(), nullptr);
        if (std::strcmp(path, "/") != 0) {
            const Variant options = bus.Property(path, os::nm::kDhcp4Config, "Options", error);
            const auto address =
                options ? os::nm::StringIn(options.get(), "ip_address") : std::nullopt;
            if (address) {
                const auto mask = os::nm::StringIn(options.get(), "subnet_mask");
                lease.address = ParseAddress(*address).value_or(0);
                lease.mask = ParseAddress(mask.value_or("")).value_or(0xFFFFFFFFu);
                return LeaseWait::Bound;
            }
            if (!options && !Answers(error))
                return LeaseWait::Unanswered;
            error = {}; // the lease object went while it was read: ask again
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return LeaseWait::NoLease;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class NmBackend : public Backend {
public:
    NmBackend(std::unique_ptr<Bus> bus, os::nm::Device device)
        : bus_(std::move(bus)), device_(std::move(device)) {
        bus_->CountSignals(notices_, Bus::Signals::IpConfiguration);
    }

    void SetStaticAddress(const Command& command) override { Change(command); }
    void SetDhcpAddress(const Command& command) override { Change(command); }
    void SetStaticDns(const Command& command) override { Change(command); }
    void SetDhcpDns(const Command& command) override { Change(command); }
    void AddSecondDns(const Command& command) override { Change(command); }

private:
    void Change(const Command& command);
    // After the new settings were saved and applied and no lease came: the previous ones go
    // back on both.
    [[noreturn]] void PutBackAfterNoLease(const std::string& name, GVariant* saved,
                                          GVariant* applied);
    // Returns once the device shows the new settings, so that "Ok." is true when printed.
    void Committed(const std::string& name, const InKernel& wanted) const;
    // Returns once NetworkManager has announced a change of the device's IP configuration
    // since the count was `before` (briefly, as a change that changes nothing announces none):
    // whoever follows its announcements, as the program's network view does, sees the
    // change by the time "Ok." is printed.
    void Announced(std::uint64_t before) const;

    std::unique_ptr<Bus> bus_;
    os::nm::Device device_;
    std::shared_ptr<std::atomic<std::uint64_t>> notices_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
};

// The new settings are saved and applied in one go: the saved connection and the device agree
// before and after it. Whatever interrupts it (NetworkManager paused or stopped, this process
// ended) leaves both as they were (a request of a caller that is gone is refused) or both
// changed, but for the moment between NetworkManager's handling of the two requests. When it
// answers but refuses one of them, the other is taken back.
void NmBackend::Change(const Command& command) {
    const std::string& name = command.interfaceName;
    const int answerMs = bus_->AnswerTimeout();
    Step("nm-read");
    BusError error;
    const Applied before = AppliedConnection(*bus_, device_.path, error);
    const Variant saved = before.settings ? SavedSettings(*bus_, device_.settings, error) : nullptr;
    if (!saved)
        throw Failure{Cause(error, name, answerMs) + " " + InForce(false, false, name)};
    if (SharedProfile(before.settings.get()))
        throw Failure{"The connection of the interface " + Quoted(name) +
                      " may be active on other devices too; it was left as it is."};
    if (command.operation == Operation::DnsAddSecond) {
        const Variant ipv4 = os::nm::SettingIn(before.settings.get(), "ipv4");
        CheckSecondDns(name, StaticDnsOf(ipv4.get()), FormatAddress(command.address));
    }
    const bool address = command.operation == Operation::AddressStatic ||
                         command.operation == Operation::AddressDhcp;
    if (address && (SharesNetwork(before.settings.get()) || SharesNetwork(saved.get())))
        throw Failure{"The connection of the interface " + Quoted(name) +
                      " shares its network with other computers (IPv4 method \"shared\"), which "
                      "a switch of its address would end; it was left as it is."};
    const Variant savedAfter = Changed(saved.get(), command);
    const Variant appliedAfter = Changed(before.settings.get(), command);

    Step("nm-write");
    const std::uint64_t noticed = notices_->load();
    const Written written =
        Write(*bus_, device_, savedAfter.get(), appliedAfter.get(), before.version);
    if (!written.saved || !written.applied) {
        bool savedNew = written.saved, appliedNew = written.applied;
        if (Answers(written.error) && (savedNew || appliedNew)) {
            const Written back = Write(*bus_, device_, savedNew ? saved.get() : nullptr,
                                       appliedNew ? before.settings.get() : nullptr);
            savedNew = savedNew && !back.saved;
            appliedNew = appliedNew && !back.applied;
        }
        throw Failure{Cause(written.error, name, answerMs) + " " +
                      InForce(savedNew, appliedNew, name)};
    }
    if (command.operation == Operation::AddressStatic)
        Committed(name, {command.address, command.mask, command.gateway, command.metric});
    if (command.operation != Operation::AddressDhcp)
        return Announced(noticed);

    Step("nm-lease");
    const int leaseMs = DeadlineMs("ZENTRIO_NETSH_NM_LEASE_MS", kNmLeaseTimeoutMs);
    InKernel lease;
    switch (WaitForLease(*bus_, device_.path, leaseMs, lease, error)) {
    case LeaseWait::Bound:
        Committed(name, lease);
        return Announced(noticed);
    case LeaseWait::Unanswered:
        throw Failure{Cause(error, name, answerMs) + " The interface " + Quoted(name) +
                      " is set to DHCP, saved and in force, without a lease so far."};
    case LeaseWait::NoLease:
        break;
    }
    Step("nm-undo");
    PutBackAfterNoLease(name, saved.get(), before.settings.get());
}

void NmBackend::Committed(const std::string& name, const InKernel& wanted) const {
    if (!WaitUntilInKernel(name, wanted, bus_->AnswerTimeout()))
        throw Failure{"NetworkManager took the new settings of the interface " + Quoted(name) +
                      ", but the device did not show them within " +
                      Seconds(bus_->AnswerTimeout()) + ". " + InForce(true, true, name)};
}

void NmBackend::Announced(std::uint64_t before) const {
    for (int waited = 0; notices_->load() == before && waited < kAnnouncementWaitMs; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void NmBackend::PutBackAfterNoLease(const std::string& name, GVariant* saved, GVariant* applied) {
    const int leaseMs = DeadlineMs("ZENTRIO_NETSH_NM_LEASE_MS", kNmLeaseTimeoutMs);
    const std::string silent = "No DHCP server answered on the interface " + Quoted(name) +
                               " within " + Seconds(leaseMs) + ".";
    const Written back = Write(*bus_, device_, saved, applied);
    if (back.saved && back.applied)
        throw Failure{silent + " Its previous settings are back."};
    throw Failure{silent + " Putting the previous settings back failed: " +
                  Cause(back.error, name, bus_->AnswerTimeout()) + " " +
                  InForce(!back.saved, !back.applied, name)};
}

} // namespace

std::unique_ptr<Backend> MakeNetworkManagerBackend(const std::string& interfaceName,
                                                   os::nm::Role& role, std::string& whyNot) {
    std::string reason;
    std::unique_ptr<Bus> bus = Bus::Connect(reason);
    if (!bus) {
        role = os::nm::Role::NotRunning;
        whyNot = "The system bus cannot be reached (" + reason + ").";
        return nullptr;
    }
    bus->SetAnswerTimeout(DeadlineMs("ZENTRIO_NETSH_NM_ANSWER_MS", kNmAnswerTimeoutMs));
    BusError error;
    os::nm::Device device = os::nm::LookUpDevice(*bus, interfaceName, error);
    role = device.role;
    if (role == os::nm::Role::NoAnswer) {
        whyNot = "NetworkManager did not answer within " + Seconds(bus->AnswerTimeout()) +
                 " whether it manages the interface " + Quoted(interfaceName) + ".";
        return nullptr;
    }
    if (role != os::nm::Role::NotRunning && !error.name.empty())
        throw Failure{"NetworkManager could not tell whether it manages the interface " +
                      Quoted(interfaceName) + ": " + error.message};
    if (role != os::nm::Role::Owner) {
        whyNot = os::nm::DescribeRole(role, interfaceName);
        return nullptr;
    }
    return std::make_unique<NmBackend>(std::move(bus), std::move(device));
}

} // namespace netsh
