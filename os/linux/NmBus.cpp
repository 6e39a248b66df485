#include "os/linux/NmBus.h"

#include <arpa/inet.h>

namespace os::nm {

namespace {

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

BusError FromGError(GError* error) {
    BusError result;
    if (!error)
        return result;
    if (gchar* remote = g_dbus_error_get_remote_error(error)) {
        result.name = remote;
        g_free(remote);
        g_dbus_error_strip_remote_error(error);
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED)) {
        result.name = "org.freedesktop.DBus.Error.Disconnected";
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        result.name = "org.freedesktop.DBus.Error.NoReply";
    }
    result.message = error->message ? error->message : "";
    return result;
}

} // namespace

bool BusError::NotRunning() const {
    return name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
           name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
           name == "org.freedesktop.DBus.Error.NoReply" ||
           name == "org.freedesktop.DBus.Error.Disconnected";
}

std::string BusError::NmError() const {
    const std::string prefix = "org.freedesktop.NetworkManager.";
    if (name.rfind(prefix, 0) != 0)
        return {};
    const std::size_t dot = name.rfind('.');
    return name.substr(dot + 1);
}

std::unique_ptr<Bus> Bus::Connect(std::string& reason) {
    GError* raw = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &raw);
    if (!address) {
        const ErrorPtr error(raw);
        reason = error ? error->message : "no system bus";
        return nullptr;
    }
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw);
    g_free(address);
    ErrorPtr error(raw);
    if (!connection) {
        reason = error ? error->message : "the system bus cannot be reached";
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return std::unique_ptr<Bus>(new Bus(connection));
}

Bus::~Bus() {
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
}

bool Bus::Closed() const {
    return g_dbus_connection_is_closed(connection_);
}

Variant Bus::Call(const char* path, const char* interface, const char* method, GVariant* args,
                  const char* replyType, BusError& error, int timeoutMs, bool interactive) {
    const auto flags = static_cast<GDBusCallFlags>(
        G_DBUS_CALL_FLAGS_NO_AUTO_START |
        (interactive ? G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION : 0));
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, kService, path, interface, method, args,
        replyType ? G_VARIANT_TYPE(replyType) : nullptr, flags, timeoutMs, nullptr, &raw);
    ErrorPtr owned(raw);
    if (!reply)
        error = FromGError(raw);
    return Variant(reply);
}

Variant Bus::Property(const char* path, const char* interface, const char* name, BusError& error) {
    Variant reply = Call(path, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", interface, name), "(v)", error);
    if (!reply)
        return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    return Variant(value);
}

bool Bus::NetworkManagerRunning() {
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", kService), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

std::optional<std::string> StringIn(GVariant* dict, const char* key) {
    const gchar* text = nullptr;
    if (!dict || !g_variant_lookup(dict, key, "&s", &text))
        return std::nullopt;
    return std::string(text);
}

std::optional<bool> BoolIn(GVariant* dict, const char* key) {
    gboolean value = FALSE;
    if (!dict || !g_variant_lookup(dict, key, "b", &value))
        return std::nullopt;
    return value != FALSE;
}

std::optional<std::uint32_t> UintIn(GVariant* dict, const char* key) {
    guint32 value = 0;
    if (!dict || !g_variant_lookup(dict, key, "u", &value))
        return std::nullopt;
    return value;
}

Variant SettingIn(GVariant* connection, const char* setting) {
    if (!connection)
        return nullptr;
    return Variant(g_variant_lookup_value(connection, setting, G_VARIANT_TYPE("a{sv}")));
}

std::vector<std::string> DottedList(GVariant* addresses) {
    std::vector<std::string> texts;
    if (!addresses || !g_variant_is_of_type(addresses, G_VARIANT_TYPE("au")))
        return texts;
    gsize count = 0;
    const auto* values =
        static_cast<const guint32*>(g_variant_get_fixed_array(addresses, &count, sizeof(guint32)));
    for (gsize i = 0; i < count; ++i) {
        in_addr address{};
        address.s_addr = values[i];
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

std::optional<std::uint32_t> NetworkOrder(const std::string& dotted) {
    in_addr address{};
    if (::inet_pton(AF_INET, dotted.c_str(), &address) != 1)
        return std::nullopt;
    return address.s_addr;
}

} // namespace os::nm
