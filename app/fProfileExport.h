#pragma once
// The dialog in which the user chooses the profiles to export: every profile is listed with a
// check box, all checked at first; OK is enabled while at least one is checked.
#include "uComponentLayer.h"

#include <QList>

class QListWidget;
class TIpProfile;
class TLocalizerNotifier;

class TProfileExport : public TForm {
    Q_OBJECT

public:
    explicit TProfileExport(QWidget* AParent = nullptr);

    // Lists the profiles, all chosen; not owned.
    void SetProfiles(const QList<const TIpProfile*>& AProfiles);
    // The checked ones, in list order.
    QList<const TIpProfile*> Chosen() const;
    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();

    TLabel* lbProfiles;
    QListWidget* lvProfiles;
    TButton* buOk;
    TButton* buCancel;
    TLocalizerNotifier* Localizer;

private:
    void UpdateControls();

    QList<const TIpProfile*> FProfiles; // not owned
};
