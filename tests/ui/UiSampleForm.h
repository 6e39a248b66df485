#pragma once
// A small form built from the component layer: a panel with labels, a nested frame, an
// action with a linked menu item, and a menu item created at run time.
#include "uComponentLayer.h"

class TUiSampleFrame : public TFrame {
    Q_OBJECT

public:
    TUiSampleFrame(QWidget* AParent, const QString& AName) : TFrame(AParent, AName) {
        lbInFrame = new TLabel(this, "lbInFrame", "In frame");
        Loaded();
    }

    TLabel* lbInFrame;
};

class TUiSampleForm : public TForm {
    Q_OBJECT
    Q_PROPERTY(QString Extra READ Extra WRITE SetExtra)

public:
    TUiSampleForm() : TForm(nullptr, "Sample") {
        paTop = new TPanel(this, "paTop");
        lbOnPanel = new TLabel(paTop, "lbOnPanel", "On panel");
        Frame = new TUiSampleFrame(this, "Frame");
        acShow = new TAction(this, "acShow", "Show");
        pmMenu = new TPopupMenu(this, "pmMenu");
        miShow = pmMenu->Add(new TMenuItem(this, "miShow"));
        miShow->SetAction(acShow);
        miRuntime = pmMenu->Add(new TMenuItem(pmMenu, "miRuntime", "Run time"));
        lbLast = new TLabel(this, "lbLast", "Last");
        // Created last but placed on the first panel: ownership follows creation order.
        lbLate = new TLabel(paTop, "lbLate", "Late");
        Loaded();
    }

    QString Extra() const { return FExtra; }
    void SetExtra(const QString& AValue) { FExtra = AValue; }

    TPanel* paTop;
    TLabel* lbOnPanel;
    TUiSampleFrame* Frame;
    TAction* acShow;
    TPopupMenu* pmMenu;
    TMenuItem* miShow;
    TMenuItem* miRuntime;
    TLabel* lbLast;
    TLabel* lbLate;

private:
    QString FExtra;
};
