/*
 * Runs a local HTTP or HTTPS server on a free loopback port, served by the test's own event loop.
 * The constructors choose the listening server. Listen connects new connections to Accept, and
 * Accept connects each socket's incoming data to ReadRequest. ReadRequest gathers the request
 * head, records its path, asks the handler for a response (404 when none is set) and writes that
 * single response before closing. The free functions build the responses the tests use and the
 * version file body.
 */
#include "HttpsTestServer.h"

#include <QSslConfiguration>
#include <gtest/gtest.h>

THttpsTestServer::THttpsTestServer(const TTestIdentity& AIdentity) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(AIdentity.Certificate);
    configuration.setPrivateKey(AIdentity.Key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients have no certificate
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    // Kept as a QTcpServer, so both constructors share Listen and Url. Url detects TLS by a cast.
    FServer = std::move(server);
    Listen();
}

THttpsTestServer::THttpsTestServer(Plain) : FServer(std::make_unique<QTcpServer>()) {
    Listen();
}

void THttpsTestServer::Listen() {
    QObject::connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, this,
                     [this] { Accept(); });
    // Port 0 lets the system choose a free port, and Url reads the chosen one back.
    EXPECT_TRUE(FServer->listen(QHostAddress::LocalHost, 0))
        << FServer->errorString().toStdString();
}

QString THttpsTestServer::Url(const QString& APath) const {
    const bool tls = qobject_cast<QSslServer*>(FServer.get()) != nullptr;
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(tls ? "https" : "http")
        .arg(FServer->serverPort())
        .arg(APath);
}

void THttpsTestServer::Accept() {
    while (QTcpSocket* socket = FServer->nextPendingConnection()) {
        // Parenting ties the socket's lifetime to this server object. The disconnected signal
        // deletes it sooner.
        socket->setParent(this);
        QObject::connect(socket, &QIODevice::readyRead, this,
                         [this, socket] { ReadRequest(socket); });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected would otherwise sit there until more
        // data came, so they are read now.
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void THttpsTestServer::ReadRequest(QTcpSocket* ASocket) {
    // The request so far is kept on the socket until its head is complete.
    QByteArray request = ASocket->property("request").toByteArray() + ASocket->readAll();
    ASocket->setProperty("request", request);
    // The "answered" flag gives each connection at most one response, even if more bytes arrive
    // after the head.
    if (!request.contains("\r\n\r\n") || ASocket->property("answered").toBool())
        return;
    ASocket->setProperty("answered", true);
    // For "GET /version.xml HTTP/1.1" the second field is "/version.xml". value(1) yields an empty
    // path when the line has no space.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.value(1);
    FRequests.append(path);
    const THttpResponse response = FHandler ? FHandler(path) : HttpStatus(404);
    // A hanging response leaves the socket open and unanswered, so the client waits until its own
    // timeout.
    if (response.Hang)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.Status) + " Test\r\n";
    for (const auto& [name, value] : response.Headers)
        head += name + ": " + value + "\r\n";
    // Without Content-Length, the client can only find the end of the body when the connection
    // closes.
    if (response.SendLength)
        head += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    ASocket->write(head + response.Body);
    // Each connection serves exactly one request.
    ASocket->disconnectFromHost();
}

QByteArray VersionXml(int AMajor, int AMinor, int ARelease, int ABuild, const QByteArray& AExtra) {
    // VersionXml(3, 5, 0, 12) yields Major 3, Minor 5, Release 0 and Build 12, with AExtra placed
    // after Version inside Info.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Info><Version><Major>" +
           QByteArray::number(AMajor) + "</Major><Minor>" + QByteArray::number(AMinor) +
           "</Minor><Release>" + QByteArray::number(ARelease) + "</Release><Build>" +
           QByteArray::number(ABuild) + "</Build></Version>" + AExtra + "</Info>\n";
}

THttpResponse HttpOk(const QByteArray& ABody, bool ASendLength) {
    THttpResponse response;
    response.Body = ABody;
    response.SendLength = ASendLength;
    return response;
}

THttpResponse HttpStatus(int AStatus) {
    THttpResponse response;
    response.Status = AStatus;
    // The body names the status, for example "status 404".
    response.Body = "status " + QByteArray::number(AStatus);
    return response;
}

THttpResponse HttpHang() {
    THttpResponse response;
    response.Hang = true;
    return response;
}

THttpResponse HttpRedirect(const QByteArray& ALocation) {
    THttpResponse response;
    response.Status = 302;
    // A 302 with only a Location header and an empty body.
    response.Headers = {{"Location", ALocation}};
    return response;
}
