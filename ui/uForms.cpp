/*
 * Implements forms, frames and data modules, how they are built and their events. Each constructor
 * queues a Loaded() call that runs on the next pass of the event loop, and only while the
 * component still reports IsLoading. An explicit Loaded() in a subclass constructor therefore runs
 * first, and the queued call is skipped. Forms and data modules raise OnCreate once through
 * LoadAndCreate. Form events run inside HandleExceptions, and closeEvent turns the close action
 * into ignoring, minimizing, hiding or freeing the form.
 */
#include "uForms.h"

#include "uApplication.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMetaObject>

namespace {

// The safety net for a constructor that does not call Loaded() itself.
void LoadWhenIdle(QObject* AObject, TComponent* AComponent) {
    // The call is tied to AObject, so Qt drops it if the object is destroyed before the event loop
    // runs.
    QMetaObject::invokeMethod(
        AObject,
        [AComponent] {
            if (AComponent->IsLoading())
                HandleExceptions([AComponent] { AComponent->Loaded(); });
        },
        Qt::QueuedConnection);
}

// Checks the names, marks AComponent built and raises AOnCreate the first time only.
void LoadAndCreate(TComponent* AComponent, bool& ACreated, const TNotifyEvent& AOnCreate) {
    AComponent->CheckNames();
    // The qualified call skips the virtual Loaded, which for forms and data modules would call
    // back into this function and recurse.
    AComponent->TComponent::Loaded();
    // ACreated keeps OnCreate to a single run if Loaded runs again.
    if (ACreated)
        return;
    ACreated = true;
    if (AOnCreate)
        AOnCreate(AComponent);
}

} // namespace

TForm::TForm(QWidget* AParent, const QString& AName)
    : QDialog(AParent, Qt::Window), TComponent(this) {
    setObjectName(AName);
    LoadWhenIdle(this, this);
}

void TForm::SetDialogBorder() {
    FDialogBorder = true;
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::Window)) | Qt::Dialog);
}

int TForm::ShowModal() {
    CenterOverMainForm();
    // exec() shows the form and blocks in a nested event loop until done() ends it, so placing the
    // form has to come first.
    return exec();
}

void TForm::CenterOverMainForm() {
    TApplication* application = Application();
    TForm* main = application ? application->MainForm() : nullptr;
    if (!main || main == this || parentWidget() || !main->isVisible() || main->isMinimized())
        return;
    if (layout())
        layout()->activate(); // the size the texts need, before the first show
    // Example: a main form framed at (100,100) with size 800x600 has centre (499,399), so a
    // 400x200 form moves to (299,299).
    move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TForm::Loaded() {
    LoadAndCreate(this, FCreated, OnCreate);
}

void TForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored. Only shows the program asks for raise OnShow.
    if (!AEvent->spontaneous() && OnShow)
        HandleExceptions([this] { OnShow(this); });
}

void TForm::changeEvent(QEvent* AEvent) {
    QDialog::changeEvent(AEvent);
    // ActivationChange arrives both when the form gains activation and when it loses it;
    // isActiveWindow keeps only the gain.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && OnActivate)
        HandleExceptions([this] { OnActivate(this); });
}

void TForm::closeEvent(QCloseEvent* AEvent) {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        HandleExceptions([&] { OnClose(this, action); });
    switch (action) {
    case TCloseAction::caNone:
        // Ignoring the event keeps the form open.
        AEvent->ignore();
        return;
    case TCloseAction::caMinimize:
        AEvent->ignore();
        showMinimized();
        return;
    case TCloseAction::caHide:
    case TCloseAction::caFree:
        break;
    }
    // For caHide and caFree, QDialog's own handling runs and can leave the event ignored. Only an
    // accepted close frees the form or ends the program.
    QDialog::closeEvent(AEvent);
    if (!AEvent->isAccepted())
        return;
    // deleteLater waits until control returns to the event loop, so the object outlives this
    // handler.
    if (action == TCloseAction::caFree)
        deleteLater();
    if (TApplication* application = Application(); application && application->MainForm() == this)
        application->Terminate();
}

void TForm::keyPressEvent(QKeyEvent* AEvent) {
    // A modeless form sends Escape to QWidget, which skips QDialog's handling, the part that would
    // reject and close the form.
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

// A frame has no OnCreate, so it only checks names and marks its components built.
void TFrame::Loaded() {
    CheckNames();
    TComponent::Loaded();
}

TDataModule::TDataModule(QObject* AOwner, const QString& AName)
    : QObject(AOwner), TComponent(this) {
    setObjectName(AName);
    LoadWhenIdle(this, this);
}

void TDataModule::Loaded() {
    LoadAndCreate(this, FCreated, OnCreate);
}
