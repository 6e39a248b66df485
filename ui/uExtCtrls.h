#pragma once
// Non-visual components: timer, notification-area icon and image list.
#include "uComponents.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

class TPopupMenu;

// A message-based timer of the GUI thread. It runs while Enabled, Interval is positive and
// OnTimer is set (set OnTimer with SetOnTimer).
class TTimer : public QTimer, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)

public:
    explicit TTimer(QObject* AOwner, const QString& AName = {}, int AInterval = 1000);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    int Interval() const { return interval(); }
    void SetInterval(int AValue);
    void SetOnTimer(TNotifyEvent AValue);

private:
    void UpdateTimer();

    bool FEnabled = true;
    TNotifyEvent FOnTimer;
};

// The program's icon in the notification area.
class TTrayIcon : public QSystemTrayIcon, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)

public:
    explicit TTrayIcon(QObject* AOwner, const QString& AName = {});

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* AValue);

    // A single click and a double click on the icon.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
};

// A list of pictures of one size, addressed by index by menus, tool bars and lists.
class TImageList : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

public:
    explicit TImageList(QObject* AOwner, const QString& AName = {}, int AWidth = 16,
                        int AHeight = 16);

    int Width() const { return FWidth; }
    void SetWidth(int AValue) { FWidth = AValue; }
    int Height() const { return FHeight; }
    void SetHeight(int AValue) { FHeight = AValue; }

    int Add(const QIcon& AIcon);
    // Adds the picture stored under the resource prefix /OV_PICTURES/ by that name; raises
    // EArgumentError when there is none.
    int AddResource(const QString& APictureName);
    int Count() const { return int(FIcons.size()); }
    // The picture at AIndex, or an empty icon for an index out of range.
    QIcon Icon(int AIndex) const { return FIcons.value(AIndex); }
    QPixmap Pixmap(int AIndex) const;
    void Clear() { FIcons.clear(); }

private:
    int FWidth;
    int FHeight;
    QList<QIcon> FIcons;
};
