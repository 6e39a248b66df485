#include "uCommandLineRun.h"
#include "uStartup.h"

int main(int argc, char** argv) {
    // A command of the command line needs no window and no display.
    return IsCommandLine(argc, argv) ? RunCommandLine(argc, argv) : RunZentrio(argc, argv);
}
