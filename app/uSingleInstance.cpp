#include "uSingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
const QString BaseName = QStringLiteral("zentrio-instance");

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

bool TSingleInstance::Claim() {
    if (FServer)
        return true;
    QDir().mkpath(FFolder);
    auto lock = std::make_unique<QLockFile>(FFolder + QStringLiteral("/") + BaseName +
                                            QStringLiteral(".lock"));
    if (!lock->tryLock(0)) {
        // The holder may still be starting: give its socket a moment to appear.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (AskRunningInstance())
                return false;
            QThread::msleep(100);
        }
        return false;
    }
    const QString socketPath = FFolder + QStringLiteral("/") + BaseName;
    QLocalServer::removeServer(socketPath); // left by an instance that did not end cleanly
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath))
        qWarning("Zentrio: cannot listen on %s: %s", qPrintable(socketPath),
                 qPrintable(server->errorString()));
    connect(server.get(), &QLocalServer::newConnection, this, &TSingleInstance::ReadRequest);
    FLock = std::move(lock);
    FServer = std::move(server);
    return true;
}

void TSingleInstance::Release() {
    if (FServer) {
        FServer->close();
        FServer.reset();
    }
    if (FLock) {
        FLock->unlock();
        FLock.reset();
    }
}

bool TSingleInstance::AskRunningInstance() const {
    QLocalSocket socket;
    socket.connectToServer(FFolder + QStringLiteral("/") + BaseName);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(ActivateRequest);
    const bool written = socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return written;
}

void TSingleInstance::ReadRequest() {
    while (QLocalSocket* socket = FServer ? FServer->nextPendingConnection() : nullptr) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto handle = [this, socket] {
            if (!socket->canReadLine())
                return;
            // Only the one request is understood; anything else is dropped.
            if (socket->readLine(64) == ActivateRequest && OnActivateRequest)
                OnActivateRequest();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle(); // the request may have arrived with the connection
    }
}
