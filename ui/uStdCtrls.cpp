/*
 * Implements the standard controls as Qt widgets that are also TComponents, each constructor
 * setting the object name and the initial text. User actions reach the program's OnClick and
 * OnChange handlers through Qt signals wrapped in HandleExceptions. TButton also follows a linked
 * TAction through ActionChanged, and it ends its enclosing dialog's modal run when it has a
 * non-zero ModalResult.
 */
#include "uStdCtrls.h"

#include "uApplication.h"
#include "uFocus.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TLabel::TLabel(QWidget* AParent, const QString& AName, const QString& ACaption)
    : QLabel(AParent), TComponent(this) {
    setObjectName(AName);
    setTextFormat(Qt::PlainText);
    setText(ACaption);
}

TButton::TButton(QWidget* AParent, const QString& AName, const QString& ACaption)
    : QPushButton(AParent), TComponent(this), TActionClient(this) {
    setObjectName(AName);
    setText(ACaption);
    // Not auto-default, so taking focus never turns a button into the dialog's default one.
    // Instead, keyPressEvent lets Return and Enter click the focused button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { HandleExceptions([this] { Clicked(); }); });
}

bool TButton::IsStored(const char* APropName) const {
    // Properties that a linked action supplies are left out of storage. An unlinked button stores
    // every property.
    return !(IsLinked() && IsActionProperty(APropName));
}

void TButton::SetCaption(const QString& AValue) {
    setText(AValue);
    UpdateAccessibleName();
}

void TButton::SetHint(const QString& AValue) {
    setToolTip(AValue);
    UpdateAccessibleName();
}

void TButton::UpdateAccessibleName() {
    // A button with a caption gets an empty accessible name, so its caption is read out. A button
    // with an empty caption is named by its tooltip.
    setAccessibleName(text().isEmpty() ? toolTip() : QString());
}

void TButton::keyPressEvent(QKeyEvent* AEvent) {
    if (!ClickOnEnter(*this, *AEvent))
        QPushButton::keyPressEvent(AEvent);
}

void TButton::paintEvent(QPaintEvent* AEvent) {
    QPushButton::paintEvent(AEvent);
    PaintFocusFrame(*this);
}

void TButton::SetElevationRequired(bool AValue) {
    FElevationRequired = AValue;
    setIcon(AValue ? style()->standardIcon(QStyle::SP_VistaShield) : QIcon());
}

void TButton::ActionChanged(TAction& AAction) {
    setText(AAction.Caption());
    setToolTip(AAction.Hint());
    UpdateAccessibleName();
    setEnabled(AAction.isEnabled());
    setVisible(AAction.isVisible());
}

void TButton::Clicked() {
    if (OnClick)
        OnClick(this);
    else
        ExecuteAction();
    // Zero means the click does not end a modal run. OnClick or the action has still run.
    if (FModalResult == 0)
        return;
    // Walks up to the nearest ancestor that is both a window and a QDialog, skipping, for example,
    // a panel between the button and the dialog. A button in a window that is not a dialog closes
    // nothing.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && widget->isWindow()) {
            dialog->done(FModalResult);
            return;
        }
}

TCheckBox::TCheckBox(QWidget* AParent, const QString& AName, const QString& ACaption)
    : QCheckBox(AParent), TComponent(this) {
    setObjectName(AName);
    setText(ACaption);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (OnClick)
            HandleExceptions([this] { OnClick(this); });
    });
}

void TCheckBox::paintEvent(QPaintEvent* AEvent) {
    QCheckBox::paintEvent(AEvent);
    if (!hasFocus())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    const QRect around = style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, this);
    // The click rectangle is grown by one pixel on each side for the frame, then clipped to the
    // widget's own rectangle.
    DrawFocusFrame(painter, around.adjusted(-1, -1, 1, 1).intersected(rect()), FocusFrameColor(),
                   1);
}

TEdit::TEdit(QWidget* AParent, const QString& AName, const QString& AText)
    : QLineEdit(AParent), TComponent(this) {
    setObjectName(AName);
    setText(AText);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            HandleExceptions([this] { OnChange(this); });
    });
}

void TEdit::SetPasswordChar(QChar AValue) {
    FPasswordChar = AValue;
    // The character is only kept for the property; the mask that is shown is the style's own.
    setEchoMode(AValue.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

TPanel::TPanel(QWidget* AParent, const QString& AName) : QFrame(AParent), TComponent(this) {
    setObjectName(AName);
    setFrameShape(QFrame::NoFrame);
}

void TPanel::SetCaption(const QString& AValue) {
    FCaption = AValue;
    update();
}

void TPanel::SetColor(const QColor& AColor) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AColor);
    setPalette(palette);
    // Without auto-fill, the palette's Window colour is not painted behind the panel.
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent* AEvent) {
    QFrame::paintEvent(AEvent);
    if (FCaption.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, FCaption);
}
