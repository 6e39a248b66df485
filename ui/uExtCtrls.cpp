/*
 * Implements the timer, the tray icon and the image list. Each wraps a Qt object, takes its name
 * and passes its Qt signal on to the component's events inside HandleExceptions. The timer runs
 * only while it is enabled, has a positive interval and has a handler, and every setter checks
 * this again through UpdateTimer. The tray icon turns activations into OnClick or OnDblClick. The
 * image list keeps its icons as given and renders them at its own size only when a pixmap is asked
 * for.
 */
#include "uExtCtrls.h"

#include "uApplication.h"

#include "uExceptions.h"
#include "uMenus.h"

#include <QFile>
#include <QPixmap>

TTimer::TTimer(QObject* AOwner, const QString& AName, int AInterval)
    : QTimer(AOwner), TComponent(this) {
    setObjectName(AName);
    setInterval(AInterval);
    // Ticks with no handler set do nothing.
    connect(this, &QTimer::timeout, this, [this] {
        if (FOnTimer)
            HandleExceptions([this] { FOnTimer(this); });
    });
}

void TTimer::SetEnabled(bool AValue) {
    FEnabled = AValue;
    UpdateTimer();
}

void TTimer::SetInterval(int AValue) {
    setInterval(AValue);
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent AValue) {
    FOnTimer = std::move(AValue);
    UpdateTimer();
}

// QTimer::start restarts a running timer, so changing Enabled, Interval or OnTimer on a running
// timer starts a new full period. For example, Interval 0 with Enabled true and a handler set
// stops the timer.
void TTimer::UpdateTimer() {
    if (FEnabled && interval() > 0 && FOnTimer)
        start();
    else
        stop();
}

TTrayIcon::TTrayIcon(QObject* AOwner, const QString& AName)
    : QSystemTrayIcon(AOwner), TComponent(this) {
    setObjectName(AName);
    // Trigger, a single click, raises OnClick and DoubleClick raises OnDblClick; any other
    // activation reason raises nothing.
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason AReason) {
        HandleExceptions([&] {
            if (AReason == Trigger && OnClick)
                OnClick(this);
            else if (AReason == DoubleClick && OnDblClick)
                OnDblClick(this);
        });
    });
}

TPopupMenu* TTrayIcon::PopupMenu() const {
    // qobject_cast gives null when the context menu is a plain QMenu rather than a TPopupMenu.
    return qobject_cast<TPopupMenu*>(contextMenu());
}

void TTrayIcon::SetPopupMenu(TPopupMenu* AValue) {
    setContextMenu(AValue);
}

TImageList::TImageList(QObject* AOwner, const QString& AName, int AWidth, int AHeight)
    : QObject(AOwner), TComponent(this), FWidth(AWidth), FHeight(AHeight) {
    setObjectName(AName);
}

// Indexes count from zero, so the first icon added returns 0.
int TImageList::Add(const QIcon& AIcon) {
    FIcons.append(AIcon);
    return Count() - 1;
}

int TImageList::AddResource(const QString& APictureName) {
    const QString path = QStringLiteral(":/OV_PICTURES/") + APictureName;
    QPixmap pixmap;
    // A missing resource and a file that exists but fails to load both raise the same
    // EArgumentError.
    if (!QFile::exists(path) || !pixmap.load(path))
        throw EArgumentError(QStringLiteral("Picture \"%1\" not found").arg(APictureName));
    return Add(QIcon(pixmap));
}

QPixmap TImageList::Pixmap(int AIndex) const {
    // The icon is rendered at Width and Height as they are at call time, so SetWidth affects later
    // calls and leaves the stored icons as they are.
    return Icon(AIndex).pixmap(FWidth, FHeight);
}
