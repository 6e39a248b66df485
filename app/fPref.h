#pragma once
// The Preferences page: start with the system (optionally minimized), stay running in the
// notification area when the window is closed, and check for updates at start-up. The two
// settings live in the settings object; autostart lives only in the Run key, which the page
// reads every time it is shown (Switch) and writes on every change.
#include "uComponentLayer.h"

class TCheckBox;
class TLabel;
class TLocalizerNotifier;
class TWatermark;

class TPrefFrame : public TFrame {
    Q_OBJECT

public:
    explicit TPrefFrame(QWidget* AParent = nullptr,
                        const QString& AName = QStringLiteral("PrefFrame"));

    // Fills the check boxes from the settings and the Run key; writes nothing.
    void Switch();

    // Raised after the update setting was applied.
    TNotifyEvent UpdateChanged() const { return FUpdateChanged; }
    void SetUpdateChanged(TNotifyEvent AValue) { FUpdateChanged = std::move(AValue); }

    // The program's own file, as the process knows it.
    static QString ProgramPath();
    // The Run entry's command line for the current check boxes.
    QString AutoLoadCommand() const;

    TWatermark* Watermark1;
    TLabel* lbGeneral;
    TCheckBox* chAutoLoad;
    TCheckBox* chMinimized;
    TCheckBox* chStayRunning;
    TLabel* lbUpdateSettings;
    TCheckBox* chCheckUpdates;
    TLocalizerNotifier* Localizer;

private:
    // The OnClick of all four check boxes.
    void chAutoLoadClick();
    TLabel* AddCaption(const QString& AName, const QString& ACaption, int ATop);
    TCheckBox* AddCheckBox(const QString& AName, const QString& ACaption, int ALeft, int ATop);

    bool FLoading = false;
    // The autostart boxes as the Run key holds them (last read or written).
    bool FAppliedAutoLoad = false;
    bool FAppliedMinimized = false;
    TNotifyEvent FUpdateChanged;
};
