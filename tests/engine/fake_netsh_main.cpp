// Stands in for the netsh tool: appends its arguments as one line (arguments joined by '|')
// to the file named by FAKE_NETSH_LOG, prints FAKE_NETSH_STDOUT and FAKE_NETSH_STDERR and
// ends with the exit code FAKE_NETSH_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (const char* log = std::getenv("FAKE_NETSH_LOG")) {
        if (FILE* file = std::fopen(log, "a")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(file, "%s%s", i > 1 ? "|" : "", argv[i]);
            std::fputc('\n', file);
            std::fclose(file);
        }
    }
    if (const char* text = std::getenv("FAKE_NETSH_STDOUT"))
        std::fputs(text, stdout);
    if (const char* text = std::getenv("FAKE_NETSH_STDERR"))
        std::fputs(text, stderr);
    const char* code = std::getenv("FAKE_NETSH_EXIT");
    return code ? std::atoi(code) : 0;
}
