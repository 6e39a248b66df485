#pragma once
// Forms and frames: the components that own everything built inside them.
//
// A form or frame builds its components in its constructor and then calls Loaded(), which
// marks it built and tells each owned component (a translation notifier starts its timer
// then). A form or frame whose constructor does not call Loaded() is marked built when the
// event loop next runs.
//
// Form events, each raised with the form as sender:
// - OnCreate once, when the form has been built (from Loaded());
// - OnShow each time the form is about to become visible;
// - OnActivate each time the form becomes the active window;
// - OnClose when the form is asked to close; the handler may change the close action, which
//   starts as caHide. Closing the application's main form ends the program unless the action
//   is caNone.
#include "uComponents.h"

#include <QDialog>
#include <QWidget>
#include <functional>

// What happens to a form once its OnClose handler has run.
enum class TCloseAction {
    caNone,    // the form stays as it is
    caHide,    // the form is hidden
    caFree,    // the form is hidden and destroyed once control returns to the event loop
    caMinimize // the form is minimized
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A top-level window. Normal window by default; ShowModal() runs it as a modal dialog, which a
// button with a ModalResult or ModalResult() ends.
class TForm : public QDialog, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    explicit TForm(QWidget* AParent = nullptr, const QString& AName = {});

    bool OwnsChildren() const override { return true; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& AValue) { setWindowTitle(AValue); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }

    // A dialog border: no minimize or maximize buttons.
    void SetDialogBorder();
    // A dialog (dialog border, or running modally) rather than a window of its own; assistive
    // technology is told which of the two the form is.
    bool IsDialog() const { return FDialogBorder || isModal(); }
    // Shows the form modally, centred over the application's main form while that is on screen
    // (a form with a parent is placed by Qt), and returns the modal result that ended it.
    int ShowModal();
    // Places the form centred over the main form, as ShowModal does.
    void CenterOverMainForm();
    // Ends a modal run with AResult (a non-zero QDialog::DialogCode or any own value).
    void SetModalResult(int AResult) { done(AResult); }

    // Checks the names of the components (see TComponent::CheckNames), marks them built and
    // then raises OnCreate (once).
    void Loaded() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;

protected:
    // Escape closes the form only while it runs modally.
    void keyPressEvent(QKeyEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    bool FCreated = false;
    bool FDialogBorder = false;
};

// A reusable group of components placed inside a form or another frame.
class TFrame : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    explicit TFrame(QWidget* AParent = nullptr, const QString& AName = {});

    bool OwnsChildren() const override { return true; }
    // Checks the names of the components (see TComponent::CheckNames), then marks them built.
    void Loaded() override;

    // A frame's caption is not shown; pages use it as their title.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue) { FCaption = AValue; }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }

private:
    QString FCaption;
};

// A non-visual container of non-visual components, such as the image lists several windows
// share. It owns what is created in it and is built like a form: components in the
// constructor, then Loaded(), which raises OnCreate once.
class TDataModule : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)

public:
    explicit TDataModule(QObject* AOwner = nullptr, const QString& AName = {});

    bool OwnsChildren() const override { return true; }
    void Loaded() override;

    TNotifyEvent OnCreate;

private:
    bool FCreated = false;
};
