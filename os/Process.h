#pragma once
// Child processes started by argument vector (never through a shell) with pipes.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace os {

struct ProcessOptions {
    std::string program;           // path of the executable
    std::vector<std::string> args; // arguments after the program name
    bool redirectInput = false;    // give the child a pipe as standard input
    bool hidden = true;            // no window (meaningful on Windows only)
    std::string workingDirectory;  // the child's current folder; empty keeps the parent's
};

// The parent's end of one pipe.
class Pipe {
public:
    virtual ~Pipe() = default;
    // Bytes that can be read now without blocking (0 also at end of file).
    virtual std::size_t BytesAvailable() = 0;
    // Reads up to size bytes; blocks until some arrive; 0 at end of file.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
    // Writes all bytes (input pipe only); throws os::Error on failure.
    virtual void Write(const void* data, std::size_t size) = 0;
    virtual void Close() = 0;
};

class Process {
public:
    virtual ~Process() = default; // closes the pipes; a running child is left running
    virtual Pipe& StdOut() = 0;
    virtual Pipe& StdErr() = 0;
    virtual Pipe* StdIn() = 0; // nullptr unless redirectInput
    // True when the child has ended within timeoutMs (0 = just look, negative = forever).
    virtual bool Wait(int timeoutMs) = 0;
    // Exit code once ended; nullopt while running. A child killed by a signal reports 128+signal.
    virtual std::optional<int> ExitCode() = 0;
    virtual void Kill() = 0;
};

// Starts a program. Throws os::Error with the system's code when it cannot be started
// (for instance ENOENT when the program does not exist).
std::unique_ptr<Process> StartProcess(const ProcessOptions& options);

} // namespace os
