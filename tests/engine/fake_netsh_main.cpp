// Stands in for the netsh tool: appends its arguments to the file named by FAKE_NETSH_LOG, as
// their count and then each argument, every one of them ended by a NUL byte (an argument can
// hold any other character), prints FAKE_NETSH_STDOUT and FAKE_NETSH_STDERR and
// ends with the exit code FAKE_NETSH_EXIT (0 when unset). With FAKE_NETSH_WAIT_FOR, it first
// waits until that file exists (twenty seconds at most), so a test can look at the program
// while the tool runs. A run with an argument equal to FAKE_NETSH_FAIL_WORD prints
// FAKE_NETSH_FAIL_STDOUT instead and ends with 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    if (const char* release = std::getenv("FAKE_NETSH_WAIT_FOR"))
        for (int i = 0; i < 2000 && ::access(release, F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (const char* log = std::getenv("FAKE_NETSH_LOG")) {
        if (FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%d", argc - 1);
            std::fputc('\0', file);
            for (int i = 1; i < argc; ++i) {
                std::fputs(argv[i], file);
                std::fputc('\0', file);
            }
            std::fclose(file);
        }
    }
    if (const char* word = std::getenv("FAKE_NETSH_FAIL_WORD"); word && *word) {
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]) == word) {
                if (const char* text = std::getenv("FAKE_NETSH_FAIL_STDOUT"))
                    std::fputs(text, stdout);
                return 1;
            }
    }
    if (const char* text = std::getenv("FAKE_NETSH_STDOUT"))
        std::fputs(text, stdout);
    if (const char* text = std::getenv("FAKE_NETSH_STDERR"))
        std::fputs(text, stderr);
    const char* code = std::getenv("FAKE_NETSH_EXIT");
    return code ? std::atoi(code) : 0;
}
