#pragma once
// One running instance per user: two would each write "Preferences.xml" and the last would undo
// the other's edits. The first instance holds a lock file and listens on a local socket in the
// user's runtime folder; a later start asks it to come to the front and ends, and a command of
// the command line is carried out by it. A command that finds no instance holds the lock while
// it works on the settings itself; a window that starts meanwhile waits for it.
//
// Only the user can reach the socket: it lies in a folder of the user's alone, and each end
// checks that the other is a process of the same user before a byte is read.
#include <QByteArray>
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

    // The window's claim: true when this process is now the user's instance (it listens for later
    // starts). False when another instance holds the claim; that one has then been asked to come
    // to the front. A command holding the claim is waited for.
    bool Claim();
    // Gives the claim up (before an elevated restart starts its successor).
    void Release();
    // Keeps the claim but answers no one any more (the program is ending: a command waits for
    // the claim and then works on the settings the program has written).
    void StopListening();
    bool Claimed() const { return FLock != nullptr; }

    // A command's attempt, without waiting: the claim (this process works on the settings
    // itself, listening to nobody), a window holds it (ask it), or another command does.
    enum TCommandClaim { CommandClaimed, WindowRuns, CommandRuns };
    TCommandClaim ClaimForCommand();

    // Sends a command frame to the instance and waits for its reply frame's payload.
    enum TAskResult {
        Answered,
        NoChannel,    // the folder is not the user's alone: no instance listens there
        NotListening, // no instance answers on the socket (yet)
        Closed,       // it closed the connection without a reply: a version without commands
        TimedOut,
    };
    TAskResult Ask(const QByteArray& APayload, QByteArray& AReply, int ATimeoutMs) const;

    // Runs in the claiming instance when a later start asks it to come to the front.
    std::function<void()> OnActivateRequest;
    // Answers a command of a later start (the request's payload, the reply's payload); until it
    // is set, commands are told to come back.
    std::function<QByteArray(const QByteArray& APayload)> OnCommand;

    // The user's runtime folder: $XDG_RUNTIME_DIR when absolute, else Qt's private fallback.
    static QString RuntimeFolder();

private:
    QString LockPath() const;
    QString SocketPath() const;
    QString CommandMarkPath() const;
    bool HeldByCommand(QLockFile& ALock) const;
    bool SafeFolder() const;
    bool AskToActivate() const;
    void Accept();

    QString FFolder;
    std::unique_ptr<QLockFile> FLock;
    std::unique_ptr<QLocalServer> FServer;
    bool FCommandMark = false; // this process marked its claim as a command's
};
