#pragma once
// The application object: the main form, the start and end of the message loop, and the
// program's general error handling (an exception that escapes an event handler, such as a click,
// a timer or a menu choice, does not end the program; its message is shown in an error box).
#include "uForms.h"

#include <QApplication>
#include <QPointer>
#include <exception>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* AReceiver, QEvent* AEvent) override;

    // The form whose closing ends the program (see TForm::OnClose). Not owned.
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* AValue) { FMainForm = AValue; }
    // Whether Run() shows the main form; off to start with only the tray icon.
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool AValue) { FShowMainForm = AValue; }

    // Shows the main form (when ShowMainForm is on) and runs the message loop until Terminate().
    // Returns at once when Terminate() came first.
    int Run();
    // Ends the program: every running message loop stops, and Run() returns.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Brings AForm up in front of the other windows: restored when minimized, shown and
    // activated. For the main form this also allows showing it from now on.
    void BringToFront(TForm* AForm);

private:
    QPointer<TForm> FMainForm;
    bool FShowMainForm = true;
    bool FTerminated = false;
};

// The running application object, or none when the program's QApplication is not one.
TApplication* Application();

// Shows the message of the exception AError in an error box (the project's exceptions show
// their Message(), others their what()). While a box shows a message, the same message again
// opens no second box.
void ShowException(std::exception_ptr AError);
// Shows AError as ShowException does, once control is back in the event loop; for places that
// must not open a window (a paint). A message already waiting or shown is not queued again.
void PostException(std::exception_ptr AError);

// Runs AProc; an exception escaping it goes to ShowException. Every event handler of the
// component layer and the controls runs through it (or HandleExceptionsLater): no exception
// may unwind through Qt's own frames, which are built without unwind tables.
template <class TProc> void HandleExceptions(TProc&& AProc) {
    try {
        AProc();
    } catch (...) {
        ShowException(std::current_exception());
    }
}

// As HandleExceptions, with the message shown later (PostException).
template <class TProc> void HandleExceptionsLater(TProc&& AProc) {
    try {
        AProc();
    } catch (...) {
        PostException(std::current_exception());
    }
}
