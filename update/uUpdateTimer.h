#pragma once
// The update schedule's timer. The service arms it; the program uses a message-based timer of
// the GUI thread, tests put in one they tick by hand.
#include <QTimer>
#include <functional>

class TUpdateTimer {
public:
    virtual ~TUpdateTimer() = default;

    // Runs the countdown with AIntervalMs while AEnabled. A change of state or interval
    // restarts the countdown; arming with the same state and interval leaves it alone.
    virtual void Arm(bool AEnabled, int AIntervalMs) = 0;
    virtual bool Enabled() const = 0;
    virtual int Interval() const = 0;

    // Called at every tick.
    std::function<void()> OnTick;
};

// The GUI thread's timer.
class TUpdateQtTimer : public TUpdateTimer {
public:
    TUpdateQtTimer();

    void Arm(bool AEnabled, int AIntervalMs) override;
    bool Enabled() const override { return FTimer.isActive(); }
    int Interval() const override { return FTimer.interval(); }
    // Milliseconds left in the running countdown, -1 when stopped.
    int RemainingTime() const { return FTimer.remainingTime(); }

private:
    QTimer FTimer;
};
