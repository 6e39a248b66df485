#pragma once
// One running instance per user: two would each write "Preferences.xml" at exit and the last
// would undo the other's edits. The first instance holds a lock file and listens on a local
// socket in the user's runtime folder; a later start asks it to come to the front and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TSingleInstance : public QObject {
    Q_OBJECT

public:
    // AFolder holds the lock and the socket; the user's runtime folder when empty.
    explicit TSingleInstance(const QString& AFolder = {});
    ~TSingleInstance() override;

    // True when this process is now the user's instance. False when another one holds the
    // claim; that one has then been asked to come to the front.
    bool Claim();
    // Gives the claim up (before an elevated restart starts its successor).
    void Release();
    bool Claimed() const { return FServer != nullptr; }

    // Runs in the claiming instance when a later start asks it to come to the front.
    std::function<void()> OnActivateRequest;

    // The user's runtime folder: $XDG_RUNTIME_DIR when absolute, else Qt's private fallback.
    static QString RuntimeFolder();

private:
    bool AskRunningInstance() const;
    void ReadRequest();

    QString FFolder;
    std::unique_ptr<QLockFile> FLock;
    std::unique_ptr<QLocalServer> FServer;
};
