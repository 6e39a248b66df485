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
// their Message(), others their what()).
void ShowException(std::exception_ptr AError);

// Runs AProc; an exception escaping it goes to ShowException. For handlers run from places
// where an exception must not travel on, such as a timer's slot.
template <class TProc> void HandleExceptions(TProc&& AProc) {
    try {
        AProc();
    } catch (...) {
        ShowException(std::current_exception());
    }
}
