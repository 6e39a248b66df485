/*
 * Finds the role NetworkManager plays for an interface by walking from the manager to the device,
 * its active connection and that connection's settings profile, stopping at the first step that
 * settles it. A failed step goes through one handler that tells a gone or silent NetworkManager
 * from a partial answer; DescribeRole turns the role into one sentence.
 */
#include "os/linux/NmDevice.h"

namespace os::nm {

namespace {

// Yields "/", the empty object reference, also when the value is missing or not an object path, so
// callers test against "/" alone.
std::string ObjectPath(GVariant* value) {
    if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH))
        return "/";
    return g_variant_get_string(value, nullptr);
}

} // namespace

Device LookUpDevice(Bus& bus, const std::string& interfaceName, BusError& error) {
    Device device;
    // The role reached so far, unless NetworkManager went away.
    const auto stopped = [&](Role reached) {
        // On a time-out the bus is asked whether NetworkManager still holds its name; when the bus
        // cannot say, NetworkManager is taken to be there, giving NoAnswer.
        if (error.TimedOut()) // paused or busy, or gone meanwhile: the bus knows which
            device.role =
                bus.NetworkManagerOnBus().value_or(true) ? Role::NoAnswer : Role::NotRunning;
        else
            device.role = error.NotRunning() ? Role::NotRunning : reached;
        return device;
    };
    const Variant found = bus.Call(kManagerPath, kManager, "GetDeviceByIpIface",
                                   g_variant_new("(s)", interfaceName.c_str()), "(o)", error);
    if (!found) {
        // UnknownDevice is a real answer, so the error is cleared; any other failure ends in
        // NotRunning, or NoAnswer after a time-out while NetworkManager is still on the bus.
        if (error.NmError() != "UnknownDevice")
            return stopped(Role::NotRunning);
        error = {};
        device.role = Role::UnknownDevice;
        return device;
    }
    device.path = ObjectPath(Variant(g_variant_get_child_value(found.get(), 0)).get());
    const Variant managed = bus.Property(device.path.c_str(), kDevice, "Managed", error);
    if (!managed)
        return stopped(Role::UnknownDevice);
    if (!g_variant_get_boolean(managed.get())) {
        device.role = Role::Unmanaged;
        return device;
    }
    const Variant active = bus.Property(device.path.c_str(), kDevice, "ActiveConnection", error);
    if (!active)
        return stopped(Role::NoConnection);
    device.activeConnection = ObjectPath(active.get());
    device.role = Role::NoConnection;
    // The empty reference "/" means nothing is active: the role stays NoConnection and no settings
    // path is read.
    if (device.activeConnection == "/")
        return device;
    const Variant settings =
        bus.Property(device.activeConnection.c_str(), kActiveConnection, "Connection", error);
    if (!settings)
        return stopped(Role::NoConnection);
    device.settings = ObjectPath(settings.get());
    const Variant flags =
        bus.Property(device.settings.c_str(), kSettingsConnection, "Flags", error);
    if (!flags)
        return stopped(Role::NoConnection);
    // Flags holding kSettingsFlagExternal, e.g. 0x9, give External; 0 gives Owner.
    device.role =
        (g_variant_get_uint32(flags.get()) & kSettingsFlagExternal) ? Role::External : Role::Owner;
    return device;
}

std::string DescribeRole(Role role, const std::string& interfaceName) {
    const std::string name = "\"" + interfaceName + "\"";
    switch (role) {
    case Role::NotRunning:
        return "NetworkManager is not running.";
    case Role::NoAnswer:
        return "NetworkManager did not answer whether it manages the interface " + name + ".";
    case Role::UnknownDevice:
    case Role::Unmanaged:
        return "NetworkManager does not manage the interface " + name + ".";
    case Role::NoConnection:
        return "NetworkManager has no connection active on the interface " + name + ".";
    case Role::External:
        return "The configuration of the interface " + name + " was not made by NetworkManager.";
    case Role::Owner:
        break;
    }
    return "NetworkManager manages the interface " + name + ".";
}

} // namespace os::nm
