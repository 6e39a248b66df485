#pragma once
// The program's general error handling: an exception that escapes an event handler (a click,
// a timer, a menu choice) does not end the program; its message is shown in an error box.
#include <QApplication>
#include <exception>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};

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
