/*
 * Each event handler runs its body inside HandleExceptions. Showing records the window that was
 * active just before. Losing the application's activation closes a visible popup, which goes
 * through closeEvent and so can raise OnClose.
 */
#include "uPopupForm.h"

#include "uApplication.h"

#include <QApplication>
#include <QCloseEvent>

TPopupForm::TPopupForm(const QString& AName) : TCustomControl(nullptr, AName) {
    // A popup keeps the window below it active and receives the mouse while it is open.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &TPopupForm::ApplicationStateChanged);
}

void TPopupForm::showEvent(QShowEvent* AEvent) {
    HandleExceptions([&] {
        FPrevActiveWindow = QApplication::activeWindow();
        TCustomControl::showEvent(AEvent);
    });
}

void TPopupForm::closeEvent(QCloseEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::closeEvent(AEvent);
        // OnClose is raised only when the close was accepted, so a refused close leaves the popup
        // open and raises nothing.
        if (AEvent->isAccepted() && OnClose)
            OnClose(this);
    });
}

void TPopupForm::ApplicationStateChanged(Qt::ApplicationState AState) {
    HandleExceptions([&] {
        if (AState != Qt::ApplicationActive && isVisible())
            close();
    });
}
