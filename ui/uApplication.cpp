#include "uApplication.h"

#include "uExceptions.h"
#include "uForms.h"
#include "uMessageBox.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The program ends with its main form or Terminate(), not when its last window hides:
    // the main form may be hidden in the notification area while a dialog closes.
    setQuitOnLastWindowClosed(false);
}

int TApplication::Run() {
    if (FTerminated)
        return 0;
    if (FMainForm && FShowMainForm)
        FMainForm->show();
    return exec();
}

void TApplication::Terminate() {
    FTerminated = true;
    exit(0);
}

void TApplication::BringToFront(TForm* AForm) {
    if (!AForm)
        return;
    if (AForm == FMainForm)
        FShowMainForm = true;
    if (AForm->isMinimized())
        AForm->showNormal();
    AForm->show();
    AForm->raise();
    AForm->activateWindow();
}

TApplication* Application() {
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

bool TApplication::notify(QObject* AReceiver, QEvent* AEvent) {
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void ShowException(std::exception_ptr AError) {
    QString message;
    try {
        std::rethrow_exception(AError);
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    MessageDlg(message, TMsgDlgType::Error, QMessageBox::Ok);
}
