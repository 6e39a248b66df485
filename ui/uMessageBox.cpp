#include "uMessageBox.h"

#include <QApplication>

namespace {

TMessageBoxHandler& Handler() {
    static TMessageBoxHandler handler;
    return handler;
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
    QString text = ARequest.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, title, text, ARequest.Buttons, QApplication::activeWindow());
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

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler AHandler) {
    TMessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(AHandler);
    return previous;
}

TMessageBoxRecorder::TMessageBoxRecorder(QMessageBox::StandardButton AAnswer) : FAnswer(AAnswer) {
    FPrevious = SetMessageBoxHandler([this](const TMessageRequest& ARequest) {
        FRequests.append(ARequest);
        return FAnswer;
    });
}

TMessageBoxRecorder::~TMessageBoxRecorder() {
    SetMessageBoxHandler(std::move(FPrevious));
}
