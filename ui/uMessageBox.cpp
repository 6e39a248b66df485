/*
 * Sends every message box through MessageDlg. MessageDlg passes the request to an installed
 * handler when one is set, and otherwise ShowRealBox shows a modal QMessageBox. The handler and
 * the title function are function-local statics that start empty, so the real box and the built-in
 * English titles are used until something is installed. TMessageBoxRecorder installs a handler
 * while it lives and puts the previous one back when destroyed.
 */
#include "uMessageBox.h"

#include "uApplication.h"

#include <QApplication>

namespace {

TMessageBoxHandler& Handler() {
    static TMessageBoxHandler handler;
    return handler;
}

TMessageBoxTitles& Titles() {
    static TMessageBoxTitles titles;
    return titles;
}

// The window a box belongs to and is centred over: the active one, else the main form while
// it is on screen.
QWidget* BoxParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (TApplication* application = Application())
        if (TForm* main = application->MainForm();
            main && main->isVisible() && !main->isMinimized())
            return main;
    return nullptr;
}

QMessageBox::StandardButton ShowRealBox(const TMessageRequest& ARequest) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("Information");
    switch (ARequest.Type) {
    case TMsgDlgType::Warning:
        icon = QMessageBox::Warning;
        title = QStringLiteral("Warning");
        break;
    case TMsgDlgType::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Error");
        break;
    case TMsgDlgType::Confirmation:
        icon = QMessageBox::Question;
        title = QStringLiteral("Confirm");
        break;
    case TMsgDlgType::Information:
        break;
    }
    if (Titles())
        title = Titles()(ARequest.Type);
    QString text = ARequest.Text;
    // Turns "\r\n" into "\n", so texts built with either kind of line break show one break each.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, title, text, ARequest.Buttons, BoxParent());
    // Without this, Qt guesses from the content whether the text is rich text, and markup-like
    // characters in a message could be interpreted.
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

QMessageBox::StandardButton MessageDlg(const QString& AText, TMsgDlgType AType,
                                       QMessageBox::StandardButtons AButtons) {
    const TMessageRequest request{AType, AText, AButtons};
    if (Handler())
        return Handler()(request);
    return ShowRealBox(request);
}

void SetMessageBoxTitles(TMessageBoxTitles ATitles) {
    Titles() = std::move(ATitles);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler AHandler) {
    TMessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(AHandler);
    return previous;
}

TMessageBoxRecorder::TMessageBoxRecorder(QMessageBox::StandardButton AAnswer) : FAnswer(AAnswer) {
    // The lambda captures this, which is why the recorder cannot be copied. Requests are appended
    // in the order they are asked.
    FPrevious = SetMessageBoxHandler([this](const TMessageRequest& ARequest) {
        FRequests.append(ARequest);
        return FAnswer;
    });
}

TMessageBoxRecorder::~TMessageBoxRecorder() {
    // Restores the handler that was current at construction, so nested recorders must be destroyed
    // in reverse order of creation.
    SetMessageBoxHandler(std::move(FPrevious));
}
