/*
 * ShellOpen calls one replaceable handler, kept in a function-local static, or the desktop's when
 * that handler is empty; a recorder installs its own while it lives and then restores the previous
 * one.
 */
#include "uShellOpen.h"

#include <QDesktopServices>

namespace {

TShellOpenHandler& Handler() {
    static TShellOpenHandler handler;
    return handler;
}

} // namespace

void ShellOpen(const QUrl& AUrl) {
    if (Handler())
        Handler()(AUrl);
    else
        QDesktopServices::openUrl(AUrl);
}

TShellOpenHandler SetShellOpenHandler(TShellOpenHandler AHandler) {
    return std::exchange(Handler(), std::move(AHandler));
}

TShellOpenRecorder::TShellOpenRecorder()
    : FPrevious(SetShellOpenHandler([this](const QUrl& AUrl) { FOpened.append(AUrl); })) {}

TShellOpenRecorder::~TShellOpenRecorder() {
    SetShellOpenHandler(std::move(FPrevious));
}
