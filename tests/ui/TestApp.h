#pragma once
// The application object the widget tests run in: the program's own, with its general error
// handling, created once for the whole test program.
#include "uApplication.h"

inline TApplication& TestApp() {
    static int argc = 1;
    static char name[] = "zentrio-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of later tests must not outlive it.
    static auto* application = new TApplication(argc, argv);
    return *application;
}
