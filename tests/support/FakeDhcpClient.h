#pragma once
// A process that looks like the udhcpc serving an interface (its arguments say so) and only
// waits: the liveness checks read /proc, so no real client or interface change is needed.
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

class FakeDhcpClient {
public:
    // ignoreTerm: it ignores SIGTERM, as a client busy elsewhere does not answer it.
    explicit FakeDhcpClient(const std::string& interfaceName, bool ignoreTerm = false) {
        // engine_test_child ignores the words it does not know and sleeps.
        std::vector<std::string> args = {ENGINE_TEST_CHILD, "udhcpc", "sleep",
                                         "120000",          "-i",     interfaceName};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // An ignored signal stays ignored across exec.
        const auto oldTerm = ignoreTerm ? std::signal(SIGTERM, SIG_IGN) : SIG_DFL;
        if (::posix_spawn(&pid_, ENGINE_TEST_CHILD, nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
        if (ignoreTerm)
            std::signal(SIGTERM, oldTerm);
        // The spawn returns a moment before the new program's arguments show in /proc.
        for (int i = 0; i < 500 && pid_ > 0 && Arguments().find("udhcpc") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~FakeDhcpClient() { Stop(); }
    FakeDhcpClient(const FakeDhcpClient&) = delete;
    FakeDhcpClient& operator=(const FakeDhcpClient&) = delete;

    int Pid() const { return pid_; }
    // Ends and reaps it: afterwards its id names no process (until the id is reused).
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

private:
    std::string Arguments() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/cmdline");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    pid_t pid_ = 0;
};
