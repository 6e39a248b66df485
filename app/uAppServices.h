#pragma once
// What start-up hands the application object and the Profiles controller when it makes them, so
// that calls run from start-up down and nothing reaches back up for what it needs.
#include <functional>

class TIpSettings;

struct TAppServices {
    // The program's settings object; not owned, it outlives everything made with it.
    TIpSettings* Settings = nullptr;
    // Ends this instance so that an elevated one can take its place: gives up the claim to be
    // the user's only instance, starts the successor and ends the message loop. Empty where the
    // system restarts no program elevated (Linux).
    std::function<void()> RestartElevated;
};
