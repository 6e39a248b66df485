#pragma once
// A window built from the component layer as the program's windows are: a form with a
// translation notifier, a panel, a nested frame with a notifier of its own, an action list,
// a popup menu (an action-linked item, a plain item, a separator and an item created at run
// time), a list view with columns, tabs, a tool bar, and a control with a character property.
#include "uComponentLayer.h"
#include "uLocalizerNotifier.h"

// A control publishing the other kinds the converter meets.
class TSampleControl : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QChar Separator READ Separator WRITE SetSeparator)
    Q_PROPERTY(QString HelpKeyword READ HelpKeyword WRITE SetHelpKeyword)
    Q_PROPERTY(QString Computed READ Computed)
    Q_PROPERTY(QString Volatile READ Volatile WRITE SetVolatile STORED false)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)

public:
    using TLabel::TLabel;

    QChar Separator() const { return FSeparator; }
    void SetSeparator(QChar AValue) { FSeparator = AValue; }
    QString HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const QString& AValue) { FHelpKeyword = AValue; }
    QString Computed() const { return QStringLiteral("computed text"); }
    QString Volatile() const { return FVolatile; }
    void SetVolatile(const QString& AValue) { FVolatile = AValue; }
    double Ratio() const { return FRatio; }
    void SetRatio(double AValue) { FRatio = AValue; }

private:
    QChar FSeparator = u';';
    QString FHelpKeyword = QStringLiteral("topic");
    QString FVolatile = QStringLiteral("not stored");
    double FRatio = 1.5;
};

class TSampleFrame : public TFrame {
    Q_OBJECT

public:
    TSampleFrame(QWidget* AParent, const QString& AName) : TFrame(AParent, AName) {
        Localizer = new TLocalizerNotifier(this);
        chOption = new TCheckBox(this, "chOption", "Load at startup");
        lbNote = new TLabel(this, "lbNote", "Takes effect at the next start");
        Loaded();
    }

    TLocalizerNotifier* Localizer;
    TCheckBox* chOption;
    TLabel* lbNote;
};

class TSampleForm : public TForm {
    Q_OBJECT

public:
    explicit TSampleForm(const QString& AName = "Main") : TForm(nullptr, AName) {
        SetCaption("Sample window");
        Localizer = new TLocalizerNotifier(this);
        paTop = new TPanel(this, "paTop");
        lbTitle = new TLabel(paTop, "lbTitle", "Title");
        lbEmpty = new TLabel(paTop, "lbEmpty");
        edPassword = new TEdit(this, "edPassword", "secret");
        edPassword->SetPasswordChar(u'*');
        Settings = new TSampleFrame(this, "Settings");
        ActionList = new TActionList(this, "ActionList");
        acShow = ActionList->Add("acShow", "Show window");
        acShow->SetHint("Shows the window");
        pmMenu = new TPopupMenu(this, "pmMenu");
        miShow = pmMenu->Add(new TMenuItem(this, "miShow"));
        miShow->SetAction(acShow);
        miAbout = pmMenu->Add(new TMenuItem(this, "miAbout", "About..."));
        N1 = pmMenu->Add(new TMenuItem(this, "N1", "-"));
        miRunTime = pmMenu->Add(new TMenuItem(pmMenu, "miRunTime", "Made at run time"));
        lvList = new TListView(this, "lvList");
        lvList->Columns()->Add("Name");
        lvList->Columns()->Add("Address");
        lvList->Columns()->Add("State");
        pcPages = new TPageControl(this, "pcPages");
        tsFirst = new TTabSheet(pcPages, "tsFirst", "First");
        tbBar = new TToolBar(this, "tbBar");
        tbAdd = new TToolButton(tbBar, "tbAdd", "Add profile");
        scSample = new TSampleControl(this, "scSample", "Sample");
        Loaded();
    }

    TLocalizerNotifier* Localizer;
    TPanel* paTop;
    TLabel* lbTitle;
    TLabel* lbEmpty;
    TEdit* edPassword;
    TSampleFrame* Settings;
    TActionList* ActionList;
    TAction* acShow;
    TPopupMenu* pmMenu;
    TMenuItem* miShow;
    TMenuItem* miAbout;
    TMenuItem* N1;
    TMenuItem* miRunTime;
    TListView* lvList;
    TPageControl* pcPages;
    TTabSheet* tsFirst;
    TToolBar* tbBar;
    TToolButton* tbAdd;
    TSampleControl* scSample;
};

// A small dialog, created when the user asks for it.
class TSampleDialog : public TForm {
    Q_OBJECT

public:
    explicit TSampleDialog(const QString& AName = "Dialog") : TForm(nullptr, AName) {
        SetCaption("Dialog");
        Localizer = new TLocalizerNotifier(this);
        lbText = new TLabel(this, "lbText", "Text");
        buOk = new TButton(this, "buOk", "OK");
        Loaded();
    }

    TLocalizerNotifier* Localizer;
    TLabel* lbText;
    TButton* buOk;
};
