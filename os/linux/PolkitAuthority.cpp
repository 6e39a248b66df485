#include "os/linux/PolkitAuthority.h"

#include "os/linux/NmBus.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace os::polkit {

namespace {

using nm::Variant;

constexpr const char* kService = "org.freedesktop.PolicyKit1";
constexpr const char* kAuthorityPath = "/org/freedesktop/PolicyKit1/Authority";
constexpr const char* kAuthority = "org.freedesktop.PolicyKit1.Authority";
constexpr const char* kExecPath = "org.freedesktop.policykit.exec.path";
// The window waits for these answers; polkit is started by the bus on first use.
constexpr int kTimeoutMs = 5000;

// Calls polkit's authority (which the bus may start); null with the reason on failure.
Variant CallAuthority(GDBusConnection* bus, const char* method, GVariant* args,
                      const char* replyType, std::string& reason) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kService, kAuthorityPath, kAuthority, method, args, G_VARIANT_TYPE(replyType),
        G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, &error);
    if (!reply) {
        reason = error && error->message ? error->message : "polkit did not answer";
        if (error)
            g_error_free(error);
    }
    return Variant(reply);
}

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The id of the action that names the program, empty when none does.
std::string ActionFor(GVariant* actions, const std::string& program) {
    GVariantIter iter;
    g_variant_iter_init(&iter, actions);
    GVariant* action = nullptr;
    while ((action = g_variant_iter_next_value(&iter))) {
        const Variant owned(action);
        const Variant id(g_variant_get_child_value(action, 0));
        const Variant annotations(g_variant_get_child_value(action, 9));
        const gchar* path = nullptr;
        if (g_variant_lookup(annotations.get(), kExecPath, "&s", &path) && program == path)
            return g_variant_get_string(id.get(), nullptr);
    }
    return {};
}

// This process's start time in clock ticks since boot (field 22 of /proc/self/stat), which
// lets polkit tell it from a later process with the same id.
guint64 StartTime() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto paren = text.rfind(')');
    if (paren == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(paren + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    guint64 start = 0;
    fields >> start;
    return start;
}

GVariant* ThisProcess() {
    GVariantBuilder details;
    g_variant_builder_init(&details, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&details, "{sv}", "pid", g_variant_new_uint32(guint32(::getpid())));
    g_variant_builder_add(&details, "{sv}", "start-time", g_variant_new_uint64(StartTime()));
    g_variant_builder_add(&details, "{sv}", "uid", g_variant_new_int32(gint32(::getuid())));
    return g_variant_new("(sa{sv})", "unix-process", &details);
}

} // namespace

Answer ExecAuthorization(const std::string& programPath) {
    Answer answer;
    std::unique_ptr<nm::Bus> bus = nm::Bus::Connect(answer.reason);
    if (!bus)
        return answer;
    const Variant actions =
        CallAuthority(bus->Connection(), "EnumerateActions", g_variant_new("(s)", ""),
                      "(a(ssssssuuua{ss}))", answer.reason);
    if (!actions)
        return answer;
    const Variant list(g_variant_get_child_value(actions.get(), 0));
    answer.actionId = ActionFor(list.get(), Resolved(programPath));
    if (answer.actionId.empty()) {
        answer.verdict = Verdict::NoAction;
        return answer;
    }
    // No interaction: only what the user would be asked, not the asking itself.
    const Variant result = CallAuthority(
        bus->Connection(), "CheckAuthorization",
        g_variant_new("(@(sa{sv})s@a{ss}us)", ThisProcess(), answer.actionId.c_str(),
                      g_variant_new_array(G_VARIANT_TYPE("{ss}"), nullptr, 0), 0u, ""),
        "((bba{ss}))", answer.reason);
    if (!result)
        return answer;
    gboolean authorized = FALSE;
    gboolean challenge = FALSE;
    g_variant_get(result.get(), "((bb@a{ss}))", &authorized, &challenge, nullptr);
    answer.verdict = authorized || challenge ? Verdict::Allowed : Verdict::Refused;
    return answer;
}

} // namespace os::polkit
