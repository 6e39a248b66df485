// A console program for the runner's tests. Its arguments are steps, run in order:
//   out TEXT | err TEXT   write TEXT to standard output / standard error
//   big N CHAR            write CHAR (a UTF-8 text) N times to standard output
//   sleep MS              wait MS milliseconds
//   pwd                   write the current folder to standard output
//   pid                   write the process id to standard output
//   args ...              write every remaining argument as [ARG] to standard output
//   cat                   copy standard input to standard output until its end
//   exit N                end with exit code N (the default is 0)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (step == "out") {
            std::fputs(next().c_str(), stdout);
            std::fflush(stdout);
        } else if (step == "err") {
            std::fputs(next().c_str(), stderr);
            std::fflush(stderr);
        } else if (step == "big") {
            const long count = std::atol(next().c_str());
            const std::string unit = next();
            for (long n = 0; n < count; ++n)
                std::fputs(unit.c_str(), stdout);
            std::fflush(stdout);
        } else if (step == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(next().c_str())));
        } else if (step == "pwd") {
            char buffer[4096];
            if (getcwd(buffer, sizeof buffer))
                std::fputs(buffer, stdout);
            std::fflush(stdout);
        } else if (step == "pid") {
            std::printf("%d", int(getpid()));
            std::fflush(stdout);
        } else if (step == "args") {
            while (i + 1 < argc)
                std::printf("[%s]", argv[++i]);
            std::fflush(stdout);
        } else if (step == "cat") {
            int ch;
            while ((ch = std::getchar()) != EOF)
                std::putchar(ch);
            std::fflush(stdout);
        } else if (step == "exit") {
            return std::atoi(next().c_str());
        }
    }
    return 0;
}
