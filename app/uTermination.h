#pragma once
// Ending from outside: SIGTERM, SIGINT and SIGHUP, and the session manager's end of session,
// end the program through the same ordered shut-down as Exit. The signal handler only writes
// to a pipe; the request is handled on the GUI thread.
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

class TTermination : public QObject {
    Q_OBJECT

public:
    // AOnRequest runs on the GUI thread, once per signal received.
    explicit TTermination(std::function<void()> AOnRequest);
    // Puts the previous signal dispositions back.
    ~TTermination() override;
    TTermination(const TTermination&) = delete;
    TTermination& operator=(const TTermination&) = delete;

private:
    void Drain();

    std::function<void()> FOnRequest;
    std::unique_ptr<QSocketNotifier> FNotifier;
    int FPipe[2] = {-1, -1};
};
