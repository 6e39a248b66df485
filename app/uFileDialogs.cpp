/*
 * Routes every file question through ChooseFile, which uses an installed handler when there is one
 * and otherwise a Qt open or save dialog, parented to the main form when an application exists.
 */
#include "uFileDialogs.h"

#include "uApplication.h"

#include <QFileDialog>
#include <utility>

namespace {

TFileDialogHandler& Handler() {
    static TFileDialogHandler handler;
    return handler;
}

} // namespace

QString ChooseFile(const TFileDialogRequest& ARequest) {
    if (Handler())
        return Handler()(ARequest);
    QWidget* parent = Application() ? Application()->MainForm() : nullptr;
    return ARequest.Save ? QFileDialog::getSaveFileName(parent, ARequest.Caption, ARequest.Path,
                                                        ARequest.Filter)
                         : QFileDialog::getOpenFileName(parent, ARequest.Caption, ARequest.Path,
                                                        ARequest.Filter);
}

// Returns the previous handler so that a test can put it back.
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler AHandler) {
    return std::exchange(Handler(), std::move(AHandler));
}
