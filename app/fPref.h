#pragma once
// The Preferences page: start with the system (optionally minimized), stay running in the
// notification area when the window is closed, and check for updates at start-up. The two
// settings live in the settings object, whose announcements the boxes follow; autostart lives
// only in the Run key, which the page reads every time it is shown (Load). Every click applies
// the page (Save); who else uses a setting learns of the change from the settings object.
#include "uComponentLayer.h"

class TCheckBox;
class TIpSettings;
class TLabel;
class TLocalizerNotifier;
class TWatermark;

class TPrefFrame : public TFrame {
    Q_OBJECT

public:
    // Shows and changes ASettings, which outlive the page.
    explicit TPrefFrame(TIpSettings& ASettings, QWidget* AParent = nullptr,
                        const QString& AName = QStringLiteral("PrefFrame"));

    // Fills the check boxes from the settings and the Run key; writes nothing.
    void Load();
    // Applies the check boxes: both settings, and the Run entry as "Start ..." says.
    void Save();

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

    TIpSettings& FSettings;
    bool FLoading = false;
    // The autostart boxes as the Run key holds them (last read or written).
    bool FAppliedAutoLoad = false;
    bool FAppliedMinimized = false;
};
