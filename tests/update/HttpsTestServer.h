#pragma once
// A small HTTPS server on 127.0.0.1 for the update tests, run by the test's own event loop.
// Each request is answered by the handler the test sets; a response may also never come.
#include "TestCertificates.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <functional>
#include <memory>

struct THttpResponse {
    int Status = 200;
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> Headers;
    bool SendLength = true; // without it the body ends when the connection closes
    bool Hang = false;      // read the request and never answer
};

class THttpsTestServer : public QObject {
public:
    // Serves with the server identity signed by the test authority, or AIdentity.
    explicit THttpsTestServer(const TTestIdentity& AIdentity = TestCertificates().Server);
    // Serves plain HTTP without TLS.
    struct Plain {};
    explicit THttpsTestServer(Plain);

    // https://127.0.0.1:PORT + APath (http:// for a plain server)
    QString Url(const QString& APath) const;
    void SetHandler(std::function<THttpResponse(const QByteArray& APath)> AHandler) {
        FHandler = std::move(AHandler);
    }
    // Answers every request with AResponse.
    void Serve(const THttpResponse& AResponse) {
        FHandler = [AResponse](const QByteArray&) { return AResponse; };
    }
    // The paths asked for, in order.
    const QList<QByteArray>& Requests() const { return FRequests; }

private:
    void Accept();
    void Listen();
    void ReadRequest(QTcpSocket* ASocket);

    std::unique_ptr<QTcpServer> FServer;
    std::function<THttpResponse(const QByteArray&)> FHandler;
    QList<QByteArray> FRequests;
};

// Responses the tests use.
THttpResponse HttpOk(const QByteArray& ABody, bool ASendLength = true);
THttpResponse HttpStatus(int AStatus);
THttpResponse HttpHang();
THttpResponse HttpRedirect(const QByteArray& ALocation);

// A version file announcing AVersion ("3.5.0.12"), with optional extras inside Info.
QByteArray VersionXml(int AMajor, int AMinor, int ARelease, int ABuild,
                      const QByteArray& AExtra = {});
