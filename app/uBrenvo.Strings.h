#pragma once
// The texts the program composes in code rather than taking them from a form. The localizer
// translates them by property name like any published text of a form.
#include <QObject>
#include <QString>

class TBrenvoStrings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Show READ Show WRITE SetShow)
    Q_PROPERTY(QString Hide READ Hide WRITE SetHide)
    Q_PROPERTY(QString IncorrectIPProfile READ IncorrectIPProfile WRITE SetIncorrectIPProfile)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)

public:
    TBrenvoStrings();

    // Caption of the tray toggle while the window is hidden.
    QString Show() const { return FShow; }
    void SetShow(const QString& AValue) { FShow = AValue; }
    // Caption of the tray toggle while the window is visible.
    QString Hide() const { return FHide; }
    void SetHide(const QString& AValue) { FHide = AValue; }
    // First line of the message shown when switching a profile fails.
    QString IncorrectIPProfile() const { return FIncorrectIPProfile; }
    void SetIncorrectIPProfile(const QString& AValue) { FIncorrectIPProfile = AValue; }
    QString Version() const { return FVersion; }
    void SetVersion(const QString& AValue) { FVersion = AValue; }

private:
    QString FShow;
    QString FHide;
    QString FIncorrectIPProfile;
    QString FVersion;
};

// The program's strings object, created on first use.
TBrenvoStrings& BrenvoStrings();
// Frees it (the ordered shut-down); a later use creates it again with the built-in texts.
void FreeBrenvoStrings();
