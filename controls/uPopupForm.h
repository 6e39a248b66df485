#pragma once
// A borderless popup window. While it is open the window below it stays the active one; the
// popup closes when the application loses the activation.
#include "uCustomControl.h"

#include <QPointer>

class TPopupForm : public TCustomControl {
    Q_OBJECT

public:
    // Created without an owner or parent: a top-level window of its own.
    explicit TPopupForm(const QString& AName = {});

    // The window that was active when the popup opened.
    QWidget* PrevActiveWindow() const { return FPrevActiveWindow; }

    // Raised each time the popup is closed (not when it is only hidden).
    TNotifyEvent OnClose;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void ApplicationStateChanged(Qt::ApplicationState AState);

    QPointer<QWidget> FPrevActiveWindow; // not owned
};
