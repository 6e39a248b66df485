/*
 * Finds installed programs, runs them by argument vector with a deadline while collecting their
 * text, checks interfaces through the kernel's interface list, and follows the DHCP client's
 * process through its pid file and /proc. RunProgram drains both pipes between short waits and
 * kills the child on any failure. StopDhcpClient and WaitForDhcpClient act only on a pid that
 * os::DhcpClientAlive accepts for the interface.
 */
#include "NetshSystem.h"

#include "os/OsError.h"
#include "os/Process.h"
#include "os/System.h"
#include "os/linux/NetshState.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ifaddrs.h>
#include <iterator>
#include <net/if.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace netsh {

std::string FindProgram(const std::vector<std::string>& candidates) {
    // The list order is the preference: the first path this process may execute wins.
    for (const std::string& path : candidates)
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    return {};
}

std::vector<std::string> DhcpClientCommand() {
    const std::string udhcpc =
        FindProgram({"/usr/sbin/udhcpc", "/sbin/udhcpc", "/usr/bin/udhcpc", "/bin/udhcpc"});
    if (!udhcpc.empty())
        return {udhcpc};
    const std::string busybox = FindProgram({"/usr/bin/busybox", "/bin/busybox"});
    if (!busybox.empty())
        return {busybox, "udhcpc"};
    throw Failure{"The DHCP client udhcpc is not installed."};
}

std::string DhcpScriptPath() {
    const std::string self = os::ExecutablePath();
    // Without a slash the script is looked for in "."; "/opt/z/netsh" gives
    // "/opt/z/netsh-dhcp-script".
    const std::size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) +
           "/netsh-dhcp-script";
}

RunResult RunProgram(const std::vector<std::string>& command, int timeoutMs,
                     const std::string& input, const std::function<void()>& started) {
    os::ProcessOptions options;
    options.program = command.at(0);
    options.args.assign(command.begin() + 1, command.end());
    // Standard input is redirected only for non-empty input, so StdIn may be null and nothing is
    // written.
    options.redirectInput = !input.empty();
    std::unique_ptr<os::Process> process;
    try {
        process = os::StartProcess(options);
        if (os::Pipe* in = process->StdIn()) {
            in->Write(input.data(), input.size());
            in->Close();
        }
    } catch (const os::Error& e) {
        throw Failure{"Cannot run " + command[0] + ": " + e.what()};
    }
    if (started)
        started();
    std::string out, err;
    // Reads only what BytesAvailable reports, so it does not block; a read of zero bytes ends the
    // round.
    auto drain = [](os::Pipe& pipe, std::string& text) {
        while (const std::size_t available = pipe.BytesAvailable()) {
            std::string piece(available, '\0');
            const std::size_t got = pipe.Read(piece.data(), piece.size());
            if (got == 0)
                break;
            text.append(piece, 0, got);
        }
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ended = false;
    try {
        while (!ended) {
            drain(process->StdErr(), err);
            drain(process->StdOut(), out);
            // Each round waits at most 10 ms, so the deadline is checked at that step and the
            // pipes are drained between waits.
            ended = process->Wait(10);
            if (!ended && std::chrono::steady_clock::now() > deadline)
                throw Failure{command[0] + " did not finish in time."};
        }
        // A last drain collects what arrived between the final round and the process's end.
        drain(process->StdErr(), err);
        drain(process->StdOut(), out);
    } catch (...) {
        // No child is left running behind a failure.
        process->Kill();
        process->Wait(-1);
        throw;
    }
    // The exit code is -1 when ExitCode has none; the text is standard error first, then standard
    // output.
    return {process->ExitCode().value_or(-1), err + out};
}

bool InterfaceExists(const std::string& name) {
    // if_nametoindex returns 0 for a name the kernel does not know.
    return ::if_nametoindex(name.c_str()) != 0;
}

bool IsLoopback(const std::string& name) {
    ifaddrs* list = nullptr;
    // An unreadable interface list counts as not loopback, letting CheckInterface pass on
    // existence alone.
    if (::getifaddrs(&list) != 0)
        return false;
    bool loopback = false;
    for (const ifaddrs* item = list; item; item = item->ifa_next)
        if (item->ifa_name && name == item->ifa_name && (item->ifa_flags & IFF_LOOPBACK))
            loopback = true;
    ::freeifaddrs(list);
    return loopback;
}

void CheckInterface(const std::string& name) {
    if (!InterfaceExists(name))
        throw Failure{"The interface " + Quoted(name) + " does not exist."};
    if (IsLoopback(name))
        throw Failure{"The interface " + Quoted(name) + " is a loopback interface."};
}

namespace {

// Whether the process has ended: gone, or a zombie (a child of ours waiting to be reaped).
bool Ended(int pid) {
    // Signal 0 only tests the pid; any failure, including EPERM for another user's process, counts
    // as ended.
    if (::kill(pid, 0) != 0)
        return true;
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')'); // the command name may hold blanks and parentheses
    // A missing stat file reads as empty text, so it too counts as ended; otherwise the state
    // letter follows ") ".
    return close == std::string::npos || text.compare(close, 3, ") Z") == 0;
}

bool WaitUntilEnded(int pid, int timeoutMs) {
    // Polls every 10 ms: 2000 ms gives up to 200 checks, then one more at the deadline.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (Ended(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Ended(pid);
}

} // namespace

void StopDhcpClient(int pid, const std::string& interfaceName) {
    if (!os::DhcpClientAlive(pid, interfaceName))
        return;
    ::kill(pid, SIGTERM);
    // A client busy with its event program (which may be waiting for the state lock held by
    // the caller) does not handle the request until that program ends.
    if (WaitUntilEnded(pid, 2000))
        return;
    // Checked again before SIGKILL, since the client may have ended in the meantime.
    if (os::DhcpClientAlive(pid, interfaceName)) {
        ::kill(pid, SIGKILL);
        WaitUntilEnded(pid, 1000);
    }
}

int WaitForDhcpClient(const std::string& pidFile, const std::string& interfaceName, int timeoutMs) {
    for (int waited = 0;; waited += 10) {
        // Reopened each round because the file is rewritten; a timeout of 0 still reads it once.
        std::ifstream file(pidFile);
        int pid = 0;
        if (file >> pid && os::DhcpClientAlive(pid, interfaceName))
            return pid;
        if (waited >= timeoutMs)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ParentProcess(int pid) {
    if (pid <= 0)
        return 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    // The state and then the parent pid follow the last ')': "123 (a b) S 45 ..." gives 45.
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    int parent = 0;
    return fields >> state >> parent ? parent : 0;
}

} // namespace netsh
