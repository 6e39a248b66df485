#include "os/Process.h"

#include "os/OsError.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace os {

namespace {

Error SystemError(int code, const std::string& what) {
    return Error(code, what + ": " + std::strerror(code));
}

// A descriptor that becomes readable when the child ends, or -1 on kernels without one.
// Called directly: this C library's header declares the wrapper without C linkage.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// A pipe whose two ends are close-on-exec and above the standard descriptors, so that the
// child's dup2 onto 0, 1 and 2 can never overwrite another end it still needs.
void MakePipe(int ends[2]) {
    int raw[2];
    if (::pipe2(raw, O_CLOEXEC) != 0)
        throw SystemError(errno, "cannot create a pipe");
    for (int i = 0; i < 2; ++i) {
        if (raw[i] > 2) {
            ends[i] = raw[i];
            continue;
        }
        ends[i] = ::fcntl(raw[i], F_DUPFD_CLOEXEC, 3);
        const int error = errno;
        ::close(raw[i]);
        if (ends[i] < 0) {
            if (i == 0)
                ::close(raw[1]);
            else
                ::close(ends[0]);
            throw SystemError(error, "cannot create a pipe");
        }
    }
}

class FdPipe final : public Pipe {
public:
    FdPipe(int fd, bool input) : fd_(fd), input_(input) {}
    ~FdPipe() override { CloseFd(fd_); }

    std::size_t BytesAvailable() override {
        if (fd_ < 0 || input_)
            return 0;
        int available = 0;
        if (::ioctl(fd_, FIONREAD, &available) != 0)
            throw SystemError(errno, "cannot query a pipe");
        return available > 0 ? static_cast<std::size_t>(available) : 0;
    }

    std::size_t Read(void* buffer, std::size_t size) override {
        if (fd_ < 0 || input_)
            throw Error(EBADF, "pipe is not open for reading");
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw SystemError(errno, "cannot read from a pipe");
        }
    }

    void Write(const void* data, std::size_t size) override {
        if (fd_ < 0 || !input_)
            throw Error(EBADF, "pipe is not open for writing");
        // A child that stopped reading must give EPIPE here, not kill us with SIGPIPE: block
        // the signal for this thread and consume the one our write raised.
        sigset_t pipeSignal;
        sigset_t previous;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
        int error = 0;
        const char* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t written = ::write(fd_, bytes, size);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
        if (error == EPIPE && !alreadyPending) {
            const timespec noWait{};
            while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (error)
            throw SystemError(error, "cannot write to a pipe");
    }

    void Close() override { CloseFd(fd_); }

private:
    int fd_;
    bool input_;
};

class LinuxProcess final : public Process {
public:
    LinuxProcess(pid_t pid, int out, int err, int in)
        : pid_(pid), pidfd_(OpenPidFd(pid)), out_(out, false), err_(err, false) {
        if (in >= 0)
            in_ = std::make_unique<FdPipe>(in, true);
    }

    ~LinuxProcess() override {
        CloseFd(pidfd_);
        if (!exitCode_ && !TryReap()) {
            // Left running: reap it when it ends, so that it does not stay a zombie.
            std::thread([pid = pid_] {
                int status = 0;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
    }

    Pipe& StdOut() override { return out_; }
    Pipe& StdErr() override { return err_; }
    Pipe* StdIn() override { return in_.get(); }

    bool Wait(int timeoutMs) override {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (exitCode_ || TryReap())
                return true;
            int waitMs = -1;
            if (timeoutMs >= 0) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0)
                    return false;
                waitMs = static_cast<int>(left.count());
            }
            if (pidfd_ >= 0) {
                pollfd ready{pidfd_, POLLIN, 0};
                ::poll(&ready, 1, waitMs); // EINTR or not: look again
            } else {
                // No process descriptors on this kernel: look every few milliseconds.
                const int slice = waitMs < 0 || waitMs > 5 ? 5 : waitMs;
                std::this_thread::sleep_for(std::chrono::milliseconds(slice));
            }
        }
    }

    std::optional<int> ExitCode() override {
        if (!exitCode_)
            TryReap();
        return exitCode_;
    }

    void Kill() override {
        // The child is not reaped before exitCode_ is set, so its pid cannot be reused here.
        if (!exitCode_)
            ::kill(pid_, SIGKILL);
    }

private:
    bool TryReap() {
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == 0)
                return false;
            if (done == pid_)
                break;
            if (errno == EINTR)
                continue;
            // ECHILD: someone reaped it for us (SIGCHLD ignored); the status is lost.
            exitCode_ = -1;
            return true;
        }
        if (WIFEXITED(status))
            exitCode_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            exitCode_ = 128 + WTERMSIG(status);
        else
            return false;
        return true;
    }

    pid_t pid_;
    int pidfd_;
    std::optional<int> exitCode_;
    FdPipe out_;
    FdPipe err_;
    std::unique_ptr<FdPipe> in_;
};

// The file actions and attributes of one spawn, released on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

} // namespace

std::unique_ptr<Process> StartProcess(const ProcessOptions& options) {
    if (options.program.empty())
        throw Error(ENOENT, "no program to start");
    std::string program = options.program;
    if (program[0] != '/' && !options.workingDirectory.empty()) {
        // The child changes its folder before the program is looked up: make the path
        // relative to ours, as the caller meant it.
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd)
            throw SystemError(errno, "cannot determine the current folder");
        program = std::string(cwd) + "/" + program;
        std::free(cwd);
    }

    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int in[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* fd : {&out[0], &out[1], &err[0], &err[1], &in[0], &in[1]})
            CloseFd(*fd);
    };
    try {
        MakePipe(out);
        MakePipe(err);
        if (options.redirectInput)
            MakePipe(in);
    } catch (...) {
        closeAll();
        throw;
    }

    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, err[1], STDERR_FILENO);
    if (options.redirectInput)
        posix_spawn_file_actions_adddup2(&setup.actions, in[0], STDIN_FILENO);
    // Descriptors other code opened without close-on-exec stay with us.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDirectory.c_str());

    // The child starts with the default signal handling and nothing blocked, whatever this
    // process (a GUI program ignoring SIGPIPE, say) has set up.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : options.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                 argv.data(), environ);
    if (rc != 0) {
        closeAll();
        throw SystemError(rc, "cannot start " + options.program);
    }
    CloseFd(out[1]);
    CloseFd(err[1]);
    CloseFd(in[0]);
    return std::make_unique<LinuxProcess>(pid, out[0], err[0], in[1]);
}

} // namespace os
