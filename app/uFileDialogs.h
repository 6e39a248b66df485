#pragma once
// Asking the user for a file through one place, so that tests can answer a file dialog as they
// answer message boxes: the handler gets the question and returns the chosen file.
#include <QString>
#include <functional>

struct TFileDialogRequest {
    bool Save = false; // a file to write; else one to read
    QString Caption;
    QString Path; // where the dialog starts: a folder, or a file name to propose
    QString Filter;
};

using TFileDialogHandler = std::function<QString(const TFileDialogRequest&)>;

// The chosen file, empty when the user cancelled.
QString ChooseFile(const TFileDialogRequest& ARequest);

// Installs AHandler in place of the real dialog and returns the previous handler; an empty
// handler restores the real dialog.
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler AHandler);
