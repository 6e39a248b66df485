#pragma once
// What the tool asks of the system besides the kernel's network configuration: programs run by
// argument vector (never through a shell), the interface list and the DHCP client's process.
#include <functional>
#include <string>
#include <vector>

namespace netsh {

// A one-line failure the tool reports and ends with.
struct Failure {
    std::string message;
};

// A name (an interface's, a file's) as the tool's messages show it.
inline std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The first existing file among the candidates, or empty.
std::string FindProgram(const std::vector<std::string>& candidates);
// The DHCP client and the arguments that come before its own (busybox needs its applet name).
std::vector<std::string> DhcpClientCommand();
// The program udhcpc runs at lease events: beside this executable.
std::string DhcpScriptPath();

struct RunResult {
    int exitCode = -1;
    std::string output; // standard error followed by standard output
};
// Runs the program and waits for it, at most timeoutMs (then it is killed).
// With input, it is written to the program's standard input, which is then closed; started is
// called once the program runs.
RunResult RunProgram(const std::vector<std::string>& command, int timeoutMs = 15000,
                     const std::string& input = {}, const std::function<void()>& started = {});
bool InterfaceExists(const std::string& name);
bool IsLoopback(const std::string& name);
// Throws Failure unless the interface exists and is not a loopback interface.
void CheckInterface(const std::string& name);

// Ends the DHCP client with that process id when it is the udhcpc serving the interface: asks
// it to end, and kills it when it has not ended after two seconds.
void StopDhcpClient(int pid, const std::string& interfaceName);
// The udhcpc serving the interface as its pid file names it, 0 when the file names none within
// timeoutMs. The file is read until it names a live client: udhcpc writes it at its start and
// again from the process it continues in after going to the background, a moment after the
// process the tool started has ended.
int WaitForDhcpClient(const std::string& pidFile, const std::string& interfaceName,
                      int timeoutMs = 1000);
// The parent of the process, 0 when it is not known.
int ParentProcess(int pid);

} // namespace netsh
