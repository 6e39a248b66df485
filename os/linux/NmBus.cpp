/*
 * Talks to NetworkManager over a GDBus connection to the system bus, through four paths: single
 * synchronous calls and property reads, a batch of calls waited on together, a message filter that
 * counts NetworkManager's signals, and helpers that pull typed values out of reply dictionaries.
 * GIO errors are turned into BusError names, so callers can tell a missing service, a time-out and
 * NetworkManager's own errors apart. CallTogether blocks its thread while it runs a main context
 * of its own. CountSignals keeps one filter at a time on the connection, and the destructor
 * removes it before the connection is closed.
 */
#include "os/linux/NmBus.h"

#include <arpa/inet.h>
#include <cstring>

namespace os::nm {

namespace {

// A call that got no answer in time, as opposed to the bus's NoReply, which the bus sends
// when NetworkManager left without answering.
constexpr const char* kTimedOut = "org.freedesktop.DBus.Error.Timeout";

// Deleter for unique_ptr, so that each GError is freed on every return path.
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// A null error gives an empty name and message. A remote error keeps its D-Bus name. A closed
// connection becomes Disconnected, which NotRunning counts. Time-outs and cancellations both
// become kTimedOut, so calls that CallTogether cancels read as timed out. Other local errors keep
// an empty name but keep their message.
BusError FromGError(GError* error) {
    BusError result;
    if (!error)
        return result;
    if (gchar* remote = g_dbus_error_get_remote_error(error)) {
        result.name = remote;
        g_free(remote);
        // Stripped before the message is copied below, so the message carries only the text
        // without the remote name.
        g_dbus_error_strip_remote_error(error);
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED)) {
        result.name = "org.freedesktop.DBus.Error.Disconnected";
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
               g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        result.name = kTimedOut;
    }
    result.message = error->message ? error->message : "";
    return result;
}

} // namespace

// The names that mean no NetworkManager is there to answer: no owner of the service, no reply
// before it left, or a closed connection.
bool BusError::NotRunning() const {
    return name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
           name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
           name == "org.freedesktop.DBus.Error.NoReply" ||
           name == "org.freedesktop.DBus.Error.Disconnected";
}

bool BusError::TimedOut() const {
    return name == kTimedOut;
}

// The part after the last dot of a NetworkManager error, for example "PermissionDenied" from
// "org.freedesktop.NetworkManager.PermissionDenied". Names outside that prefix give an empty
// string.
std::string BusError::NmError() const {
    const std::string prefix = "org.freedesktop.NetworkManager.";
    if (name.rfind(prefix, 0) != 0)
        return {};
    const std::size_t dot = name.rfind('.');
    return name.substr(dot + 1);
}

// Resolves the system bus address, then opens an authenticated message-bus connection
// synchronously. On either failure, reason gets GIO's message and the result is null. raw is
// reused by the second call, which works because the first call succeeded and left it null.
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
    // So that a closed bus never ends the process.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return std::unique_ptr<Bus>(new Bus(connection));
}

// The filter is removed first, so CountSignal stops running before the connection goes away.
Bus::~Bus() {
    if (filter_)
        g_dbus_connection_remove_filter(connection_, filter_);
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
}

bool Bus::Closed() const {
    return g_dbus_connection_is_closed(connection_);
}

// NO_AUTO_START keeps the bus from starting NetworkManager, so the call fails with a not-running
// error instead. A negative timeoutMs means answerMs_. error is set only on failure, and the
// Variant is then empty.
Variant Bus::Call(const char* path, const char* interface, const char* method, GVariant* args,
                  const char* replyType, BusError& error, int timeoutMs, bool interactive) {
    const auto flags = static_cast<GDBusCallFlags>(
        G_DBUS_CALL_FLAGS_NO_AUTO_START |
        (interactive ? G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION : 0));
    GError* raw = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(connection_, kService, path, interface, method, args,
                                    replyType ? G_VARIANT_TYPE(replyType) : nullptr, flags,
                                    timeoutMs < 0 ? answerMs_ : timeoutMs, nullptr, &raw);
    ErrorPtr owned(raw);
    if (!reply)
        error = FromGError(raw);
    return Variant(reply);
}

// Properties.Get with a "(v)" reply, unwrapped to the inner value. The result is empty with error
// set when the call fails.
Variant Bus::Property(const char* path, const char* interface, const char* name, BusError& error) {
    Variant reply = Call(path, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", interface, name), "(v)", error);
    if (!reply)
        return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    return Variant(value);
}

namespace {

// The replies of requests sent together, gathered on a main context of their own.
struct Gathering {
    std::vector<Bus::Reply> replies;
    std::vector<bool> done;
    std::size_t open = 0;
    // True while a Version probe is in flight.
    bool probing = false;
    gint64 lastAnswer = 0; // monotonic microseconds
};

struct Slot {
    Gathering* gathering;
    // An index equal to the number of requests marks the probe.
    std::size_t index; // the request's, or the probe's (past the requests)
};

// Each call owns one Slot, deleted here.
void Replied(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Slot> slot(static_cast<Slot*>(data));
    Gathering& g = *slot->gathering;
    GError* raw = nullptr;
    GVariant* reply =
        g_dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, &raw);
    const ErrorPtr error(raw);
    // Any answer of NetworkManager's own shows it runs; the bus's errors and time-outs do not.
    const BusError failure = FromGError(raw);
    // A reply or an error of NetworkManager's own moves lastAnswer; not-running and time-out
    // errors do not.
    if (reply || (!failure.NotRunning() && !failure.TimedOut()))
        g.lastAnswer = g_get_monotonic_time();
    // The probe's result is thrown away: it only serves to move lastAnswer.
    if (slot->index >= g.replies.size()) {
        g.probing = false;
        if (reply)
            g_variant_unref(reply);
        return;
    }
    g.replies[slot->index].value.reset(reply);
    g.replies[slot->index].error = failure;
    g.done[slot->index] = true;
    --g.open;
}

// Attached as a 50 ms timeout, so the blocking iteration wakes regularly and the loop rechecks its
// clocks even when nothing arrives.
gboolean Tick(gpointer) {
    return G_SOURCE_CONTINUE;
}

} // namespace

// Sends every request at once, each with patienceMs, and iterates until all are answered and no
// probe is pending. While requests are open, a Version probe goes out at most once a second. If
// nothing has shown NetworkManager alive for answerMs_, everything is cancelled. Example: with
// answerMs_ 2000 and patienceMs 30000, a slow request may run the full 30 s while probes keep
// being answered, but ends about 2 s after answers stop.
std::vector<Bus::Reply> Bus::CallTogether(const std::vector<Request>& requests, int patienceMs) {
    Gathering g;
    g.replies.resize(requests.size());
    g.done.assign(requests.size(), false);
    g.open = requests.size();
    GMainContext* context = g_main_context_new();
    // Pushed before the calls are made, so their callbacks are dispatched on this context and not
    // on the caller's.
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    const auto flags = static_cast<GDBusCallFlags>(
        G_DBUS_CALL_FLAGS_NO_AUTO_START | G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        g_dbus_connection_call(connection_, kService, r.path, r.interface, r.method, r.args,
                               r.replyType ? G_VARIANT_TYPE(r.replyType) : nullptr, flags,
                               patienceMs, cancellable, Replied, new Slot{&g, i});
    }
    g.lastAnswer = g_get_monotonic_time();
    gint64 lastProbe = g.lastAnswer;
    GSource* tick = g_timeout_source_new(50);
    g_source_set_callback(tick, Tick, nullptr, nullptr);
    g_source_attach(tick, context);
    bool given = false;
    while (g.open > 0 || g.probing) {
        const gint64 now = g_get_monotonic_time();
        if (!given && g.open > 0 && now - g.lastAnswer > gint64(answerMs_) * 1000) {
            given = true; // it stopped answering: what is open ends as timed out
            g_cancellable_cancel(cancellable);
        }
        // Once every request is answered, a pending probe is cancelled rather than waited for. Its
        // callback still runs and clears probing, which ends the loop.
        if (g.open == 0 && g.probing && !given) {
            given = true;
            g_cancellable_cancel(cancellable);
        }
        if (!given && g.open > 0 && !g.probing && now - lastProbe >= 1000000) {
            lastProbe = now;
            g.probing = true;
            g_dbus_connection_call(connection_, kService, kManagerPath,
                                   "org.freedesktop.DBus.Properties", "Get",
                                   g_variant_new("(ss)", kManager, "Version"),
                                   G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                   answerMs_, cancellable, Replied, new Slot{&g, requests.size()});
        }
        g_main_context_iteration(context, TRUE);
    }
    g_source_destroy(tick);
    g_source_unref(tick);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    // A request without a reply is left with an empty value and its error set.
    return std::move(g.replies);
}

namespace {

using Count = std::atomic<std::uint64_t>;

// The filter's data, owned by GIO from then on and freed through FreeCounting.
struct Counting {
    std::shared_ptr<Count> count;
    Bus::Signals which;
    std::function<void()> counted;
};

// AllButAccessPoints counts every signal except those from access point objects, and also counts
// signals without a path. The other mode counts only signals from device, IP4Config and
// DHCP4Config objects.
bool Counts(const Counting& counting, const char* path) {
    if (counting.which == Bus::Signals::AllButAccessPoints)
        return !path || !std::strstr(path, "/AccessPoint/");
    return path && (std::strstr(path, "/Devices/") || std::strstr(path, "/IP4Config/") ||
                    std::strstr(path, "/DHCP4Config/"));
}

// Returns the message unchanged, so the filter only observes. count is atomic and counted runs
// once per counted signal.
GDBusMessage* CountSignal(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                          gpointer data) {
    const auto& counting = *static_cast<Counting*>(data);
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_SIGNAL &&
        Counts(counting, g_dbus_message_get_path(message))) {
        counting.count->fetch_add(1);
        if (counting.counted)
            counting.counted();
    }
    return message;
}

// Freed by GIO once no filter can run any more.
void FreeCounting(gpointer data) {
    delete static_cast<Counting*>(data);
}

} // namespace

// Replaces any earlier filter. The AddMatch rules ask the bus to route NetworkManager's signals to
// this connection, and in AllButAccessPoints mode also the changes of its name's owner.
void Bus::CountSignals(std::shared_ptr<std::atomic<std::uint64_t>> count, Signals which,
                       std::function<void()> counted) {
    if (filter_)
        g_dbus_connection_remove_filter(connection_, filter_);
    filter_ = g_dbus_connection_add_filter(
        connection_, CountSignal, new Counting{std::move(count), which, std::move(counted)},
        FreeCounting);
    // Sent without waiting for the answer: the bus handles a connection's messages in order,
    // so the rules hold for everything sent after them.
    std::vector<const char*> rules = {"type='signal',sender='org.freedesktop.NetworkManager'"};
    if (which == Signals::AllButAccessPoints)
        rules.push_back("type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',"
                        "arg0='org.freedesktop.NetworkManager'");
    for (const char* rule : rules)
        g_dbus_connection_call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "AddMatch", g_variant_new("(s)", rule),
                               nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

// Empty when the bus does not answer within answerMs_; otherwise whether the service name has an
// owner.
std::optional<bool> Bus::NetworkManagerOnBus() {
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", kService), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, answerMs_, nullptr, nullptr);
    if (!reply)
        return std::nullopt;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

// Empty when the dictionary is null, or the key is missing or of another type. "&s" borrows the
// text, so it is copied before returning.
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

// Null when the connection has no setting of that name as an a{sv} dictionary.
Variant SettingIn(GVariant* connection, const char* setting) {
    if (!connection)
        return nullptr;
    return Variant(g_variant_lookup_value(connection, setting, G_VARIANT_TYPE("a{sv}")));
}

// Each uint32 is stored into s_addr unchanged before formatting. Input that is not "au" gives an
// empty list.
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

} // namespace os::nm
