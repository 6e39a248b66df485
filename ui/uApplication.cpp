#include "uApplication.h"

#include "uExceptions.h"
#include "uForms.h"
#include "uMessageBox.h"

#include <QScopeGuard>
#include <QStringList>
#include <QTimer>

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

namespace {

QString MessageOf(std::exception_ptr AError) {
    try {
        std::rethrow_exception(AError);
    } catch (const Exception& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// Messages shown or waiting to be shown now: a paint that fails again while its box is open
// must not stack boxes.
QStringList gOpenMessages;

} // namespace

void ShowException(std::exception_ptr AError) {
    const QString message = MessageOf(AError);
    if (gOpenMessages.contains(message))
        return;
    gOpenMessages.append(message);
    const auto closed = qScopeGuard([&message] { gOpenMessages.removeOne(message); });
    MessageDlg(message, TMsgDlgType::Error, QMessageBox::Ok);
}

void PostException(std::exception_ptr AError) {
    const QString message = MessageOf(AError);
    if (gOpenMessages.contains(message))
        return;
    gOpenMessages.append(message);
    QTimer::singleShot(0, QCoreApplication::instance(), [AError, message] {
        gOpenMessages.removeOne(message);
        ShowException(AError);
    });
}
