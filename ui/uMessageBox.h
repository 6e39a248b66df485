#pragma once
// The one way the program asks or tells the user something in a message box. Tests replace
// the box with a handler that records the question and answers it.
#include <QMessageBox>
#include <QString>
#include <functional>

enum class TMsgDlgType { Warning, Error, Confirmation, Information };

struct TMessageRequest {
    TMsgDlgType Type;
    QString Text; // line breaks may be "\r\n" or "\n"
    QMessageBox::StandardButtons Buttons;
};

using TMessageBoxHandler = std::function<QMessageBox::StandardButton(const TMessageRequest&)>;

// Shows a modal message box and returns the button that closed it.
QMessageBox::StandardButton MessageDlg(const QString& AText, TMsgDlgType AType,
                                       QMessageBox::StandardButtons AButtons = QMessageBox::Ok);

// The title of a box of each type; the program's translated texts. Until set, English.
using TMessageBoxTitles = std::function<QString(TMsgDlgType AType)>;
void SetMessageBoxTitles(TMessageBoxTitles ATitles);

// Installs AHandler in place of the real box and returns the previous handler; an empty
// handler restores the real box.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler AHandler);

// Answers every message box with AAnswer while it lives and records what was asked.
class TMessageBoxRecorder {
public:
    explicit TMessageBoxRecorder(QMessageBox::StandardButton AAnswer = QMessageBox::Ok);
    ~TMessageBoxRecorder();
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

    const QList<TMessageRequest>& Requests() const { return FRequests; }
    void SetAnswer(QMessageBox::StandardButton AAnswer) { FAnswer = AAnswer; }

private:
    QMessageBox::StandardButton FAnswer;
    QList<TMessageRequest> FRequests;
    TMessageBoxHandler FPrevious;
};
