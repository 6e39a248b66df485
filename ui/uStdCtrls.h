#pragma once
// The standard controls: label, button, check box, edit and panel. Each publishes the texts a
// person translates (Caption, Hint, Text) under those names.
#include "uActions.h"
#include "uComponents.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TLabel : public QLabel, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    explicit TLabel(QWidget* AParent, const QString& AName = {}, const QString& ACaption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
};

class TButton : public QPushButton, public TComponent, public TActionClient {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool ElevationRequired READ ElevationRequired WRITE SetElevationRequired)

public:
    explicit TButton(QWidget* AParent, const QString& AName = {}, const QString& ACaption = {});

    bool IsStored(const char* APropName) const override;

    // A button that shows no caption (a picture only) is named by its hint for assistive
    // technology.
    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue);
    // Non-zero: a click ends the modal run of the form holding the button with this result.
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int AValue) { FModalResult = AValue; }
    // Shows the system's sign for an action that needs administrative rights.
    bool ElevationRequired() const { return FElevationRequired; }
    void SetElevationRequired(bool AValue);

    // OnClick when set, otherwise the linked action. Return and Enter click the focused button
    // (not the form's default one), as Space does. The focused button wears the focus frame.
    TNotifyEvent OnClick;

protected:
    void ActionChanged(TAction& AAction) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void Clicked();
    void UpdateAccessibleName();

    int FModalResult = 0;
    bool FElevationRequired = false;
};

class TCheckBox : public QCheckBox, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)

public:
    explicit TCheckBox(QWidget* AParent, const QString& AName = {}, const QString& ACaption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }

    // Raised when the user toggles the box (not when Checked is set by code).
    TNotifyEvent OnClick;

protected:
    // The focused box wears the focus frame round its box and caption.
    void paintEvent(QPaintEvent* AEvent) override;
};

class TEdit : public QLineEdit, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QChar PasswordChar READ PasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)

public:
    explicit TEdit(QWidget* AParent, const QString& AName = {}, const QString& AText = {});

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    // Any character other than the null character masks the input (the style's own mask
    // character is shown).
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar AValue);

    // Raised whenever the text changes.
    TNotifyEvent OnChange;

private:
    QChar FPasswordChar;
};

// A container with an optional caption drawn in its middle. It owns nothing: the controls
// placed on it belong to its form or frame.
class TPanel : public QFrame, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    explicit TPanel(QWidget* AParent, const QString& AName = {});

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    // A flat panel in one colour (no bevel).
    void SetColor(const QColor& AColor);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QString FCaption;
};
