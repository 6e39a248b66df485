#pragma once
// Opening a web page or a document with the desktop's default handler (the shell's "open").
// Tests replace the handler to see what would have been opened.
#include <QList>
#include <QUrl>
#include <functional>

using TShellOpenHandler = std::function<void(const QUrl&)>;

// Opens AUrl (a web page, or a local file as QUrl::fromLocalFile); success is not reported.
void ShellOpen(const QUrl& AUrl);

// Installs AHandler in place of the desktop's and returns the previous one; an empty handler
// restores the desktop's.
TShellOpenHandler SetShellOpenHandler(TShellOpenHandler AHandler);

// Records every ShellOpen while it lives and opens nothing.
class TShellOpenRecorder {
public:
    TShellOpenRecorder();
    ~TShellOpenRecorder();
    TShellOpenRecorder(const TShellOpenRecorder&) = delete;
    TShellOpenRecorder& operator=(const TShellOpenRecorder&) = delete;

    const QList<QUrl>& Opened() const { return FOpened; }

private:
    QList<QUrl> FOpened;
    TShellOpenHandler FPrevious;
};
