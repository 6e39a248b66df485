#include "uSingleInstance.h"

#include "uInstanceChannel.h"

#include "os/LocalPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <optional>

namespace {

const QString BaseName = QStringLiteral("zentrio-instance");
constexpr int CommandWaitMs = 120000;   // a command holds the claim no longer than its switch
constexpr int RequestTimeoutMs = 30000; // a peer that sends part of a frame and stalls

// One connection of a later start: its frame is collected, checked and answered. Answering a
// command may run a local event loop (a switch keeps the window painting), in which the peer
// can go away: the connection then ends once the answer is done, never during it.
class TConnection : public QObject {
public:
    using TAnswer = std::function<std::optional<QByteArray>(const TFrameReader&)>;

    TConnection(QLocalSocket* ASocket, QObject* AOwner, TAnswer AAnswer)
        : QObject(AOwner), FSocket(ASocket), FAnswer(std::move(AAnswer)) {
        ASocket->setParent(this);
        connect(ASocket, &QLocalSocket::readyRead, this, &TConnection::Read);
        connect(ASocket, &QLocalSocket::disconnected, this, &TConnection::End);
        // Only for the request: the answer (a switch waiting for authentication) takes its time.
        QTimer::singleShot(RequestTimeoutMs, this, [this] {
            if (FAnswering || FReader.State() == TFrameReader::Complete)
                return;
            FSocket->abort();
            End();
        });
        Read(); // the frame may have come with the connection
    }

private:
    void Read() {
        if (FReader.State() != TFrameReader::Incomplete || FAnswering)
            return;
        FReader.Feed(FSocket->readAll());
        if (FReader.State() == TFrameReader::Invalid) {
            FSocket->abort();
            End();
            return;
        }
        if (FReader.State() != TFrameReader::Complete)
            return;
        FAnswering = true;
        const TAnswer answer = FAnswer; // kept while it runs
        const std::optional<QByteArray> reply = answer(FReader);
        FAnswering = false;
        if (reply && FSocket->state() == QLocalSocket::ConnectedState) {
            FSocket->write(*reply);
            FSocket->flush();
            FSocket->disconnectFromServer();
        } else if (!reply) {
            FSocket->abort();
        }
        if (FEnded || FSocket->state() == QLocalSocket::UnconnectedState)
            deleteLater();
    }
    void End() {
        FEnded = true;
        if (!FAnswering)
            deleteLater();
    }

    QLocalSocket* FSocket;
    TFrameReader FReader;
    TAnswer FAnswer;
    bool FAnswering = false;
    bool FEnded = false;
};

} // namespace

TSingleInstance::TSingleInstance(const QString& AFolder)
    : FFolder(AFolder.isEmpty() ? RuntimeFolder() : AFolder) {}

TSingleInstance::~TSingleInstance() {
    Release();
}

QString TSingleInstance::RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString TSingleInstance::LockPath() const {
    return FFolder + u'/' + BaseName + QStringLiteral(".lock");
}

QString TSingleInstance::SocketPath() const {
    return FFolder + u'/' + BaseName;
}

QString TSingleInstance::CommandMarkPath() const {
    return FFolder + u'/' + BaseName + QStringLiteral(".command");
}

bool TSingleInstance::HeldByCommand(QLockFile& ALock) const {
    // A command marks its claim with its process id; a mark left by a command that was killed
    // names a process that holds no lock.
    qint64 holder = 0;
    QString host, name;
    if (!ALock.getLockInfo(&holder, &host, &name))
        return false;
    QFile mark(CommandMarkPath());
    return mark.open(QIODevice::ReadOnly) && mark.read(32).trimmed().toLongLong() == holder;
}

bool TSingleInstance::SafeFolder() const {
    if (os::IsPrivateFolder(QFile::encodeName(FFolder).toStdString()))
        return true;
    qWarning("Zentrio: %s can be changed by other users; no instance channel there",
             qPrintable(FFolder));
    return false;
}

bool TSingleInstance::Claim() {
    if (FLock)
        return true;
    QDir().mkpath(FFolder);
    auto lock = std::make_unique<QLockFile>(LockPath());
    const QDeadlineTimer commandWait(CommandWaitMs);
    for (int attempt = 0;; ++attempt) {
        if (lock->tryLock(0))
            break;
        // A command works on the settings for a moment: wait for it, then start.
        if (HeldByCommand(*lock) && !commandWait.hasExpired()) {
            QThread::msleep(100);
            continue;
        }
        // The holder may still be starting: give its socket a moment to appear.
        if (AskToActivate() || attempt >= 20)
            return false;
        QThread::msleep(100);
    }
    FLock = std::move(lock);
    if (!SafeFolder())
        return true; // the lock keeps instances apart; no socket where others could reach it
    QLocalServer::removeServer(SocketPath()); // left by an instance that did not end cleanly
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(SocketPath()))
        qWarning("Zentrio: cannot listen on %s: %s", qPrintable(SocketPath()),
                 qPrintable(server->errorString()));
    connect(server.get(), &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    FServer = std::move(server);
    return true;
}

TSingleInstance::TCommandClaim TSingleInstance::ClaimForCommand() {
    if (FLock)
        return CommandClaimed;
    QDir().mkpath(FFolder);
    auto lock = std::make_unique<QLockFile>(LockPath());
    if (!lock->tryLock(0))
        return HeldByCommand(*lock) ? CommandRuns : WindowRuns;
    FLock = std::move(lock);
    // The mark tells a window that starts meanwhile to wait rather than to ask.
    QSaveFile mark(CommandMarkPath());
    if (mark.open(QIODevice::WriteOnly) &&
        mark.write(QByteArray::number(QCoreApplication::applicationPid())) > 0 && mark.commit())
        FCommandMark = true;
    return CommandClaimed;
}

void TSingleInstance::StopListening() {
    OnActivateRequest = {};
    OnCommand = {};
    if (FServer) {
        FServer->close();
        FServer.reset();
    }
}

void TSingleInstance::Release() {
    StopListening();
    if (FCommandMark) {
        QFile::remove(CommandMarkPath());
        FCommandMark = false;
    }
    if (FLock) {
        FLock->unlock();
        FLock.reset();
    }
}

bool TSingleInstance::AskToActivate() const {
    if (!SafeFolder())
        return false;
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(500) || !PeerIsThisUser(socket))
        return false;
    socket.write(cActivateRequest);
    const bool written = socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return written;
}

TSingleInstance::TAskResult TSingleInstance::Ask(const QByteArray& APayload, QByteArray& AReply,
                                                 int ATimeoutMs) const {
    if (!SafeFolder())
        return NoChannel;
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(1000) || !PeerIsThisUser(socket))
        return NotListening;
    socket.write(Frame(QByteArrayLiteral("command"), APayload));
    const QDeadlineTimer deadline(ATimeoutMs);
    TFrameReader reader;
    while (reader.State() == TFrameReader::Incomplete) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            return socket.state() == QLocalSocket::ConnectedState && deadline.hasExpired()
                       ? TimedOut
                       : Closed;
        reader.Feed(socket.readAll());
    }
    if (reader.State() != TFrameReader::Complete || reader.Kind() != QByteArrayLiteral("reply"))
        return Closed;
    AReply = reader.Payload();
    return Answered;
}

void TSingleInstance::Accept() {
    while (QLocalSocket* socket = FServer ? FServer->nextPendingConnection() : nullptr) {
        // Another user's process gets nothing, not even a reply.
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Nothing (the connection ends) for a frame of another kind.
        new TConnection(
            socket, this, [this](const TFrameReader& AFrame) -> std::optional<QByteArray> {
                if (AFrame.Kind() == QByteArrayLiteral("activate")) {
                    if (OnActivateRequest)
                        OnActivateRequest();
                    return QByteArray();
                }
                if (AFrame.Kind() != QByteArrayLiteral("command"))
                    return std::nullopt;
                const QByteArray reply = OnCommand ? OnCommand(AFrame.Payload())
                                                   : EncodeReply({TChannelReply::Working, {}});
                return Frame(QByteArrayLiteral("reply"), reply);
            });
    }
}
