#pragma once
// Forms and frames: the components that own everything built inside them.
//
// A form or frame builds its components in its constructor and then calls Loaded(), which
// marks it built and tells each owned component (a translation notifier starts its timer
// then). A form or frame whose constructor does not call Loaded() is marked built when the
// event loop next runs.
#include "uComponents.h"

#include <QDialog>
#include <QWidget>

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
    // Shows the form modally and returns the modal result that ended it.
    int ShowModal();
    // Ends a modal run with AResult (a non-zero QDialog::DialogCode or any own value).
    void SetModalResult(int AResult) { done(AResult); }

protected:
    // Escape closes the form only while it runs modally.
    void keyPressEvent(QKeyEvent* AEvent) override;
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

    // A frame's caption is not shown; pages use it as their title.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue) { FCaption = AValue; }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }

private:
    QString FCaption;
};
