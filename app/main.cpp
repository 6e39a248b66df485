#include "uStartup.h"

int main(int argc, char** argv) {
    return RunZentrio(argc, argv);
}
