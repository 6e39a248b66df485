#include "uForms.h"

#include <QKeyEvent>
#include <QMetaObject>

namespace {

// The safety net for a constructor that does not call Loaded() itself.
void LoadWhenIdle(QObject* AObject, TComponent* AComponent) {
    QMetaObject::invokeMethod(
        AObject,
        [AComponent] {
            if (AComponent->IsLoading())
                AComponent->Loaded();
        },
        Qt::QueuedConnection);
}

} // namespace

TForm::TForm(QWidget* AParent, const QString& AName)
    : QDialog(AParent, Qt::Window), TComponent(this) {
    setObjectName(AName);
    LoadWhenIdle(this, this);
}

void TForm::SetDialogBorder() {
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::Window)) | Qt::Dialog);
}

int TForm::ShowModal() {
    return exec();
}

void TForm::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape && !isModal()) {
        QWidget::keyPressEvent(AEvent);
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

TFrame::TFrame(QWidget* AParent, const QString& AName) : QWidget(AParent), TComponent(this) {
    setObjectName(AName);
    LoadWhenIdle(this, this);
}
