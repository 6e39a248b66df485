/*
 * Wraps a QTimer whose timeout calls OnTick when one is set.
 */
#include "uUpdateTimer.h"

TUpdateQtTimer::TUpdateQtTimer() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        if (OnTick)
            OnTick();
    });
}

void TUpdateQtTimer::Arm(bool AEnabled, int AIntervalMs) {
    if (!AEnabled) {
        FTimer.stop();
        FTimer.setInterval(AIntervalMs);
        return;
    }
    // Running with the same interval: the countdown continues rather than restarting.
    if (FTimer.isActive() && FTimer.interval() == AIntervalMs)
        return;
    FTimer.start(AIntervalMs);
}
