#include "NmPath.h"

#include "NetshSystem.h"
#include "os/linux/NmDevice.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace netsh {

namespace {

using os::nm::Bus;
using os::nm::BusError;
using os::nm::Variant;

// Settings.Connection.Update2 flags: save to disk; leave the device alone (it already runs
// the new settings, applied with the version check).
constexpr guint32 kUpdateToDisk = 0x1;
constexpr guint32 kUpdateNoReapply = 0x40;
// Calls that may wait for the user at the desktop's authentication prompt.
constexpr int kAuthorizedCallTimeoutMs = 60000;
// connection.multi-connect values that let one profile be active on several devices.
constexpr gint32 kMultiConnectManualMultiple = 2;
constexpr gint32 kMultiConnectMultiple = 3;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Explain(const BusError& error, const std::string& name) {
    if (error.NotRunning())
        return "NetworkManager stopped during the switch on the interface " + Quoted(name) + ".";
    const std::string nm = error.NmError();
    if (nm == "PermissionDenied" || nm == "NotAllowed" ||
        error.name == "org.freedesktop.DBus.Error.AccessDenied")
        return "NetworkManager does not allow this user to change the connection of the "
               "interface " +
               Quoted(name) + ".";
    if (nm == "VersionIdMismatch")
        return "The connection of the interface " + Quoted(name) +
               " changed meanwhile; nothing was changed.";
    if (nm == "NotActive")
        return "The connection of the interface " + Quoted(name) + " is not active any more.";
    return "NetworkManager refused the change on the interface " + Quoted(name) + ": " +
           error.message;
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

// The ipv4 setting (null: all defaults) with the part the command names replaced.
GVariant* ChangedIpv4(GVariant* ipv4, const Command& command) {
    GVariantDict dict;
    g_variant_dict_init(&dict, ipv4);
    // Twins of the values set here (the deprecated addresses and routes of address-data and
    // route-data; dns-data of dns in newer versions) would compete with the new values.
    g_variant_dict_remove(&dict, "addresses");
    g_variant_dict_remove(&dict, "routes");
    if (command.operation == Operation::DnsStatic || command.operation == Operation::DnsDhcp)
        g_variant_dict_remove(&dict, "dns-data");
    switch (command.operation) {
    case Operation::AddressStatic:
        g_variant_dict_insert_value(&dict, "method", g_variant_new_string("manual"));
        g_variant_dict_insert_value(&dict, "address-data", AddressList(command));
        if (command.gateway)
            g_variant_dict_insert_value(
                &dict, "gateway", g_variant_new_string(FormatAddress(*command.gateway).c_str()));
        else
            g_variant_dict_remove(&dict, "gateway");
        break;
    case Operation::AddressDhcp:
        g_variant_dict_insert_value(&dict, "method", g_variant_new_string("auto"));
        g_variant_dict_insert_value(&dict, "address-data",
                                    g_variant_new_array(G_VARIANT_TYPE("a{sv}"), nullptr, 0));
        g_variant_dict_remove(&dict, "gateway");
        break;
    case Operation::DnsStatic: {
        const guint32 server = os::nm::NetworkOrder(FormatAddress(command.address)).value_or(0);
        g_variant_dict_insert_value(
            &dict, "dns",
            g_variant_new_fixed_array(G_VARIANT_TYPE_UINT32, &server, 1, sizeof(guint32)));
        g_variant_dict_insert_value(&dict, "ignore-auto-dns", g_variant_new_boolean(TRUE));
        break;
    }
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

bool Reapply(Bus& bus, const std::string& device, GVariant* settings, guint64 version,
             BusError& error) {
    return bus.Call(device.c_str(), os::nm::kDevice, "Reapply",
                    g_variant_new("(@a{sa{sv}}tu)", settings, version, 0u), "()", error,
                    kAuthorizedCallTimeoutMs, true) != nullptr;
}

// Until the device holds a DHCP lease. False when the time is up (error empty) or a call
// failed (error set).
bool WaitForLease(Bus& bus, const std::string& device, BusError& error) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kNmLeaseTimeoutMs);
    for (;;) {
        const Variant config = bus.Property(device.c_str(), os::nm::kDevice, "Dhcp4Config", error);
        if (!config)
            return false;
        const char* path = g_variant_get_string(config.get(), nullptr);
        if (std::strcmp(path, "/") != 0) {
            const Variant options = bus.Property(path, os::nm::kDhcp4Config, "Options", error);
            if (options && os::nm::StringIn(options.get(), "ip_address"))
                return true;
            error = {}; // the lease object went while it was read: ask again
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Saves the change in the profile; empty, or the reason it failed.
std::string Save(Bus& bus, const std::string& profile, const Command& command) {
    BusError error;
    const Variant reply = bus.Call(profile.c_str(), os::nm::kSettingsConnection, "GetSettings",
                                   nullptr, "(a{sa{sv}})", error);
    if (!reply)
        return Explain(error, command.interfaceName);
    const Variant saved(g_variant_get_child_value(reply.get(), 0));
    const Variant changed = Changed(saved.get(), command);
    const Variant result = bus.Call(
        profile.c_str(), os::nm::kSettingsConnection, "Update2",
        g_variant_new("(@a{sa{sv}}u@a{sv})", changed.get(), kUpdateToDisk | kUpdateNoReapply,
                      g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)),
        "(a{sv})", error, kAuthorizedCallTimeoutMs, true);
    return result ? std::string() : Explain(error, command.interfaceName);
}

// Puts the settings applied before back on the device; empty, or the reason it failed.
std::string Restore(Bus& bus, const std::string& device, GVariant* before) {
    BusError error;
    const Applied now = AppliedConnection(bus, device, error);
    if (!now.settings || !Reapply(bus, device, before, now.version, error))
        return error.message;
    return {};
}

class NmBackend : public Backend {
public:
    NmBackend(std::unique_ptr<Bus> bus, os::nm::Device device)
        : bus_(std::move(bus)), device_(std::move(device)) {}

    void SetStaticAddress(const Command& command) override { Change(command); }
    void SetDhcpAddress(const Command& command) override { Change(command); }
    void SetStaticDns(const Command& command) override { Change(command); }
    void SetDhcpDns(const Command& command) override { Change(command); }

private:
    void Change(const Command& command);

    std::unique_ptr<Bus> bus_;
    os::nm::Device device_;
};

void NmBackend::Change(const Command& command) {
    const std::string& name = command.interfaceName;
    BusError error;
    const Applied before = AppliedConnection(*bus_, device_.path, error);
    if (!before.settings)
        throw Failure{Explain(error, name)};
    if (SharedProfile(before.settings.get()))
        throw Failure{"The connection of the interface " + Quoted(name) +
                      " may be active on other devices too; it was left as it is."};
    const Variant after = Changed(before.settings.get(), command);
    // The version check makes this fail, changing nothing, when the connection was changed
    // since it was read.
    if (!Reapply(*bus_, device_.path, after.get(), before.version, error))
        throw Failure{Explain(error, name)};

    // The device runs the new settings: from here on a failure puts the old ones back.
    std::string problem;
    if (command.operation == Operation::AddressDhcp && !WaitForLease(*bus_, device_.path, error))
        problem = error.name.empty() && error.message.empty()
                      ? "No DHCP server answered on the interface " + Quoted(name) + "."
                      : Explain(error, name);
    if (problem.empty())
        problem = Save(*bus_, device_.settings, command);
    if (problem.empty())
        return;
    if (const std::string restore = Restore(*bus_, device_.path, before.settings.get());
        !restore.empty())
        problem += " The previous settings could not be put back: " + restore;
    throw Failure{problem};
}

} // namespace

std::unique_ptr<Backend> MakeNetworkManagerBackend(const std::string& interfaceName,
                                                   std::string& whyNot) {
    std::string reason;
    std::unique_ptr<Bus> bus = Bus::Connect(reason);
    if (!bus) {
        whyNot = "The system bus cannot be reached (" + reason + ").";
        return nullptr;
    }
    BusError error;
    os::nm::Device device = os::nm::LookUpDevice(*bus, interfaceName, error);
    if (device.role != os::nm::Role::NotRunning && !error.name.empty())
        throw Failure{"NetworkManager could not tell whether it manages the interface " +
                      Quoted(interfaceName) + ": " + error.message};
    if (device.role != os::nm::Role::Owner) {
        whyNot = os::nm::DescribeRole(device.role, interfaceName);
        return nullptr;
    }
    return std::make_unique<NmBackend>(std::move(bus), std::move(device));
}

} // namespace netsh
