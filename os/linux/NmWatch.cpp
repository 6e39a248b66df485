/*
 * Caches what NetworkManager has in force and whether it lets this user make changes, behind a
 * generation counter that signals and reconnects move. Reach connects lazily, at most once per
 * retry interval, and subscribes the counter and the eventfd wake-ups; Current rereads the
 * snapshot only when the generation moved, and AllowsChanges keeps its answer per generation the
 * same way. Public readers hold the Impl's mutex, while the wake-up list has its own lock.
 */
#include "os/linux/NmWatch.h"

#include "os/linux/NmBus.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace os {

namespace {

using nm::Variant;

// Reach tries a new connection at most once per interval while the bus cannot be reached.
constexpr auto kRetryInterval = std::chrono::seconds(3);
// The window waits for these reads: a NetworkManager that hangs must not freeze it for long.
constexpr int kReadTimeoutMs = 2000;
constexpr int kPermissionsTimeoutMs = 5000; // it may ask polkit about each permission

using Counter = std::atomic<std::uint64_t>;

// The eventfds to write to on a signal. Apart from the watch's lock, which a reader holds
// while it waits for the bus: the bus's thread must never wait for it.
struct WakeUps {
    // Adds 1 to every registered eventfd under the list's own lock, so once RemoveWakeUp has
    // returned no write reaches the removed descriptor.
    void Write() {
        std::lock_guard lock(mutex);
        for (const int fd : fds) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
        }
    }
    std::mutex mutex;
    std::vector<int> fds;
};

// A missing or mistyped reference reads as "/", the value NetworkManager itself uses for none.
std::string PathIn(GVariant* dict, const char* key) {
    const gchar* path = nullptr;
    if (!dict || !g_variant_lookup(dict, key, "&o", &path))
        return "/";
    return path;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The properties of one interface of every object NetworkManager exports, by object path.
std::map<std::string, Variant> ObjectsWith(GVariant* objects, const char* interface) {
    std::map<std::string, Variant> found;
    GVariantIter iter;
    g_variant_iter_init(&iter, objects);
    const gchar* path = nullptr;
    GVariant* interfaces = nullptr;
    // Each interfaces dictionary taken with @ is a new reference and is released after the lookup.
    while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        if (Variant properties = nm::SettingIn(interfaces, interface))
            found.emplace(path, std::move(properties));
        g_variant_unref(interfaces);
    }
    return found;
}

struct Snapshot {
    std::map<std::string, NmInForce> inForce;
    bool managesAny = false;
};

Snapshot ReadSnapshot(nm::Bus& bus) {
    Snapshot snapshot;
    nm::BusError error;
    const Variant reply =
        bus.Call("/org/freedesktop", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
                 nullptr, "(a{oa{sa{sv}}})", error, kReadTimeoutMs);
    // An empty snapshot then means no managed device and nothing in force.
    if (!reply)
        return snapshot; // not running, or gone meanwhile: its signal comes
    const Variant objects(g_variant_get_child_value(reply.get(), 0));
    const auto devices = ObjectsWith(objects.get(), nm::kDevice);
    const auto actives = ObjectsWith(objects.get(), nm::kActiveConnection);
    const auto profiles = ObjectsWith(objects.get(), nm::kSettingsConnection);
    const auto leases = ObjectsWith(objects.get(), nm::kDhcp4Config);
    // Only managed devices whose active connection and profile are both exported, and whose
    // profile is not external, make an entry.
    for (const auto& [path, device] : devices) {
        if (!nm::BoolIn(device.get(), "Managed").value_or(false))
            continue;
        snapshot.managesAny = true;
        const auto active = actives.find(PathIn(device.get(), "ActiveConnection"));
        if (active == actives.end())
            continue;
        const auto profile = profiles.find(PathIn(active->second.get(), "Connection"));
        if (profile == profiles.end() ||
            nm::UintIn(profile->second.get(), "Flags").value_or(0) & nm::kSettingsFlagExternal)
            continue;
        // A failure here drops only this interface; the error is not looked at.
        const Variant applied =
            bus.Call(path.c_str(), nm::kDevice, "GetAppliedConnection", g_variant_new("(u)", 0u),
                     "(a{sa{sv}}t)", error, kReadTimeoutMs);
        if (!applied)
            continue;
        const Variant settings(g_variant_get_child_value(applied.get(), 0));
        const Variant ipv4 = nm::SettingIn(settings.get(), "ipv4");
        NmInForce values;
        values.dhcp = nm::StringIn(ipv4.get(), "method").value_or("") == "auto";
        if (ipv4)
            values.staticDns = nm::DottedList(
                Variant(g_variant_lookup_value(ipv4.get(), "dns", G_VARIANT_TYPE("au"))).get());
        const auto lease = leases.find(PathIn(device.get(), "Dhcp4Config"));
        // Lease servers are read only for DHCP interfaces whose DHCP4 object is among those
        // exported.
        if (values.dhcp && lease != leases.end()) {
            const Variant options(
                g_variant_lookup_value(lease->second.get(), "Options", G_VARIANT_TYPE("a{sv}")));
            values.dhcpDns = Words(nm::StringIn(options.get(), "domain_name_servers").value_or(""));
        }
        // IpInterface is preferred, with Interface as the fallback; when neither is there the
        // entry is stored under the empty name.
        std::string name = nm::StringIn(device.get(), "IpInterface").value_or("");
        if (name.empty())
            name = nm::StringIn(device.get(), "Interface").value_or("");
        snapshot.inForce[name] = std::move(values);
    }
    return snapshot;
}

// "auth" means allowed after authenticating; any other answer refuses.
bool Allowed(const std::string& answer) {
    return answer == "yes" || answer == "auth";
}

} // namespace

struct NmWatch::Impl {
    ~Impl() { Drop(); }

    void Drop() { bus.reset(); }

    // Under the lock: a live connection with the subscriptions, else null (tried again at
    // most every few seconds).
    nm::Bus* Reach() {
        if (bus && !bus->Closed())
            return bus.get();
        // Dropping the closed connection moves the generation, so the next Current rereads,
        // getting an empty snapshot while no new connection is made.
        if (bus) { // the bus went away: whatever was read is stale
            Drop();
            counter->fetch_add(1);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < nextAttempt)
            return nullptr;
        nextAttempt = now + kRetryInterval;
        std::string reason;
        std::unique_ptr<nm::Bus> made = nm::Bus::Connect(reason);
        if (!made)
            return nullptr;
        // The counter is subscribed before the connection is stored; the callback holds its own
        // share of the wake-up list and, on the bus's thread, takes only that list's lock.
        made->CountSignals(counter, nm::Bus::Signals::AllButAccessPoints,
                           [wakeUps = wakeUps] { wakeUps->Write(); });
        bus = std::move(made);
        // A new connection moves the generation too, since whatever was read before it may be
        // stale.
        counter->fetch_add(1);
        return bus.get();
    }

    // Under the lock: the snapshot of the current generation.
    const Snapshot& Current() {
        // Reach goes first so that a closed or new connection has moved the counter before the
        // generation is loaded.
        nm::Bus* reached = Reach();
        const std::uint64_t generation = counter->load();
        if (snapshotGeneration != generation) {
            snapshot = reached ? ReadSnapshot(*reached) : Snapshot{};
            snapshotGeneration = generation;
        }
        return snapshot;
    }

    std::mutex mutex;
    // Starts at 1 against a snapshot generation of 0, so the first Current reads.
    std::shared_ptr<Counter> counter = std::make_shared<Counter>(1);
    std::shared_ptr<WakeUps> wakeUps = std::make_shared<WakeUps>();
    std::unique_ptr<nm::Bus> bus;
    std::chrono::steady_clock::time_point nextAttempt{};
    Snapshot snapshot;
    std::uint64_t snapshotGeneration = 0;
    bool allowed = false;
    std::uint64_t allowedGeneration = 0;
};

std::shared_ptr<NmWatch> NmWatch::Instance() {
    // Never destroyed: views may still read it while static objects go at exit.
    static auto* instance = new std::shared_ptr<NmWatch>(std::make_shared<NmWatch>());
    return *instance;
}

NmWatch::NmWatch() : impl_(std::make_unique<Impl>()) {}

NmWatch::~NmWatch() = default;

// Calls Reach so that reconnecting is tried even by callers that only poll the generation.
std::uint64_t NmWatch::Generation() {
    std::lock_guard lock(impl_->mutex);
    impl_->Reach();
    return impl_->counter->load();
}

void NmWatch::AddWakeUp(int wakeUp) {
    std::lock_guard lock(impl_->wakeUps->mutex);
    impl_->wakeUps->fds.push_back(wakeUp);
}

void NmWatch::RemoveWakeUp(int wakeUp) {
    std::lock_guard lock(impl_->wakeUps->mutex);
    auto& fds = impl_->wakeUps->fds;
    fds.erase(std::remove(fds.begin(), fds.end(), wakeUp), fds.end());
}

std::map<std::string, NmInForce> NmWatch::InForce() {
    std::lock_guard lock(impl_->mutex);
    return impl_->Current().inForce;
}

bool NmWatch::AllowsChanges() {
    std::lock_guard lock(impl_->mutex);
    const Snapshot& snapshot = impl_->Current();
    // The generation of the snapshot just returned, not a fresh counter load, so the answer and
    // the snapshot agree.
    const std::uint64_t generation = impl_->snapshotGeneration;
    if (impl_->allowedGeneration == generation)
        return impl_->allowed;
    impl_->allowed = false;
    // With no managed device or no connection the answer stays false without a call.
    if (snapshot.managesAny && impl_->bus) {
        nm::BusError error;
        const Variant reply = impl_->bus->Call(nm::kManagerPath, nm::kManager, "GetPermissions",
                                               nullptr, "(a{ss})", error, kPermissionsTimeoutMs);
        if (reply) {
            const Variant answers(g_variant_get_child_value(reply.get(), 0));
            const gchar* control = nullptr;
            const gchar* modify = nullptr;
            // Both permissions must be present and each "yes" or "auth"; the && order means
            // Allowed only sees strings that were found.
            impl_->allowed =
                g_variant_lookup(answers.get(), "org.freedesktop.NetworkManager.network-control",
                                 "&s", &control) &&
                g_variant_lookup(answers.get(),
                                 "org.freedesktop.NetworkManager.settings.modify.system", "&s",
                                 &modify) &&
                Allowed(control) && Allowed(modify);
        }
    }
    // Stored even when the call failed, so it is not asked again until the generation moves.
    impl_->allowedGeneration = generation;
    return impl_->allowed;
}

} // namespace os
