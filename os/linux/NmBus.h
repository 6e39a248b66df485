#pragma once
// NetworkManager's D-Bus API as the tool and the live network view use it: a connection of
// their own to the system bus, calls that never start NetworkManager, and its object names.
// Linux only; the portable interface is os/System.h and the network view.
#include <gio/gio.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace os::nm {

inline constexpr const char* kService = "org.freedesktop.NetworkManager";
inline constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
inline constexpr const char* kManager = "org.freedesktop.NetworkManager";
inline constexpr const char* kDevice = "org.freedesktop.NetworkManager.Device";
inline constexpr const char* kActiveConnection = "org.freedesktop.NetworkManager.Connection.Active";
inline constexpr const char* kSettingsConnection =
    "org.freedesktop.NetworkManager.Settings.Connection";
inline constexpr const char* kDhcp4Config = "org.freedesktop.NetworkManager.DHCP4Config";

// A settings profile NetworkManager made itself to mirror a configuration it did not make
// (the "connected (externally)" state): it owns nothing of the interface then.
inline constexpr std::uint32_t kSettingsFlagExternal = 0x8;

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// Takes over a floating or full reference.
inline Variant Own(GVariant* value) {
    return Variant(value ? g_variant_ref_sink(value) : nullptr);
}

// A failed call: the D-Bus error name (empty when the bus itself failed) and its message.
struct BusError {
    std::string name;
    std::string message;

    // NetworkManager is not on the bus (never started, stopped, or gone during the call).
    bool NotRunning() const;
    // No answer came in time (NetworkManager may be paused or busy; it may still be there).
    bool TimedOut() const;
    // The short name of a NetworkManager error ("PermissionDenied", "VersionIdMismatch" ...),
    // empty for the bus's own errors.
    std::string NmError() const;
};

// A connection of its own to the system bus ($DBUS_SYSTEM_BUS_ADDRESS when set): what it
// subscribes to and filters must not disturb other users of GIO in the process.
class Bus {
public:
    // Null, with the reason, when the bus cannot be reached.
    static std::unique_ptr<Bus> Connect(std::string& reason);
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // How long a call waits for its answer unless it says otherwise (10 seconds at first).
    void SetAnswerTimeout(int timeoutMs) { answerMs_ = timeoutMs; }
    int AnswerTimeout() const { return answerMs_; }

    // Calls a method of NetworkManager without ever starting it. Returns the reply (of the
    // D-Bus type replyType), or null with the error. interactive lets NetworkManager ask for
    // authentication through the desktop's agent when its policy says so. timeoutMs below 0:
    // the answer time-out.
    Variant Call(const char* path, const char* interface, const char* method, GVariant* args,
                 const char* replyType, BusError& error, int timeoutMs = -1,
                 bool interactive = false);

    struct Request {
        const char* path;
        const char* interface;
        const char* method;
        GVariant* args; // taken over when floating
        const char* replyType;
    };
    struct Reply {
        Variant value; // null on failure
        BusError error;
    };
    // Sends the interactive requests at once, in order, and waits for every reply: as long as
    // NetworkManager answers (a property read once a second shows it does) for at most
    // patienceMs, as the user may be asked to authenticate meanwhile; when it has not answered
    // for the answer time-out, the requests still open end as timed out. Requests sent
    // together leave the least time between them for an interruption.
    std::vector<Reply> CallTogether(const std::vector<Request>& requests, int patienceMs);
    // One property, unboxed; null with the error when it cannot be read.
    Variant Property(const char* path, const char* interface, const char* name, BusError& error);
    // Which signals CountSignals counts.
    enum class Signals {
        // All NetworkManager sends but for those of its access points, which come and go all
        // the time, and its arrival on and departure from the bus: a change of what it has
        // in force comes with one.
        AllButAccessPoints,
        // Those of devices and of their IPv4 and DHCP configurations.
        IpConfiguration,
    };
    // Counts those signals from now on. The count is shared with the bus's worker thread; the
    // counting ends with this connection. counted, when set, runs on that thread after each
    // signal counted (it must not wait for anything that waits for the bus).
    void CountSignals(std::shared_ptr<std::atomic<std::uint64_t>> count,
                      Signals which = Signals::AllButAccessPoints,
                      std::function<void()> counted = {});

    // Whether NetworkManager has a name on the bus now; nullopt when the bus does not say.
    std::optional<bool> NetworkManagerOnBus();

    GDBusConnection* Connection() const { return connection_; }
    bool Closed() const;

private:
    explicit Bus(GDBusConnection* connection) : connection_(connection) {}
    GDBusConnection* connection_;
    int answerMs_ = 10000;
    guint filter_ = 0;
};

// Values out of a{sv} and a{sa{sv}} dictionaries; nullopt when absent or of another type.
std::optional<std::string> StringIn(GVariant* dict, const char* key);
std::optional<bool> BoolIn(GVariant* dict, const char* key);
std::optional<std::uint32_t> UintIn(GVariant* dict, const char* key);
// The a{sv} of one setting in a connection's a{sa{sv}}; null when the setting is absent.
Variant SettingIn(GVariant* connection, const char* setting);

// NetworkManager's IPv4 address lists ('au', network byte order) as dotted texts.
std::vector<std::string> DottedList(GVariant* addresses);

} // namespace os::nm
