/*
 * Performs one blocking HTTPS GET by running a local event loop on the calling thread until the
 * reply finishes. Handlers on the reply check redirects, the announced and received sizes, a
 * whole-transfer deadline and a 50 ms poll for interruption. Any of them can abort the reply
 * through fail, which keeps only the first reason. After the loop, that reason is checked first,
 * then a network error, then a status outside 2xx, then the final body size, and each one raises
 * EHttpError.
 */
#include "uHttpGet.h"

#include "OvVersion.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

constexpr int InterruptionPollMs = 50;

bool IsHttps(const QUrl& AUrl) {
    // A valid https address without a host is refused as well.
    return AUrl.isValid() && AUrl.scheme() == QLatin1String("https") && !AUrl.host().isEmpty();
}

QNetworkRequest MakeRequest(const QUrl& AUrl, const THttpLimits& ALimits,
                            const QList<QSslCertificate>& AExtraAuthorities) {
    QNetworkRequest request(AUrl);
    if (!AExtraAuthorities.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Extra authorities are added to the default and system ones rather than replacing them.
        // With none, the request keeps the default configuration.
        tls.setCaCertificates(tls.caCertificates() + QSslConfiguration::systemCaCertificates() +
                              AExtraAuthorities);
        request.setSslConfiguration(tls);
    }
    // Every redirect is looked at (see the redirected handler below).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(ALimits.MaxRedirects);
    const TAppVersion version = RunningAppVersion();
    // The agent carries the major, minor and release of the running version, for example 3.4.5,
    // without the build.
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zentrio/%1.%2.%3")
                                                            .arg(version.Major)
                                                            .arg(version.Minor)
                                                            .arg(version.Release));
    return request;
}

} // namespace

QByteArray HttpGet(const QUrl& AUrl, const THttpLimits& ALimits,
                   const QList<QSslCertificate>& AExtraAuthorities) {
    if (!IsHttps(AUrl))
        throw EHttpError(
            QStringLiteral("Only https addresses are fetched: %1").arg(AUrl.toDisplayString()));
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(
        manager.get(MakeRequest(AUrl, ALimits, AExtraAuthorities)));
    QNetworkReply* r = reply.get();
    QString failure; // the first reason this side ended the transfer
    // Keeping the first reason matters: after abort the reply also reports a cancellation error,
    // and that error would otherwise hide why the transfer was stopped.
    auto fail = [&](const QString& AReason) {
        if (failure.isEmpty())
            failure = AReason;
        if (!r->isFinished())
            r->abort();
    };
    auto tooLarge = [&](qint64 ASize) {
        if (ASize > ALimits.MaxBytes)
            fail(QStringLiteral("The response is larger than %1 bytes").arg(ALimits.MaxBytes));
    };

    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(r, &QNetworkReply::redirected, r, [&](const QUrl& ATarget) {
        if (IsHttps(ATarget))
            emit r->redirectAllowed();
        else
            fail(QStringLiteral("Redirect away from https refused: %1")
                     .arg(ATarget.toDisplayString()));
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&] {
        // A missing Content-Length reads as 0 and passes; downloadProgress and the final check
        // still bound the body.
        tooLarge(r->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, r,
                     [&](qint64 AReceived, qint64) { tooLarge(AReceived); });

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, r, [&] {
        fail(QStringLiteral("No answer within %1 ms").arg(ALimits.TimeoutMs));
    });
    deadline.start(ALimits.TimeoutMs);
    QTimer interruption;
    QObject::connect(&interruption, &QTimer::timeout, r, [&] {
        if (QThread::currentThread()->isInterruptionRequested())
            fail(QStringLiteral("The download was cancelled"));
    });
    interruption.start(InterruptionPollMs);

    // The reply may already be finished, and then its finished signal would never reach the loop.
    if (!r->isFinished())
        loop.exec();
    if (!failure.isEmpty())
        throw EHttpError(failure);
    if (r->error() != QNetworkReply::NoError)
        throw EHttpError(r->errorString());
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Example: a 304 raises "HTTP status 304", and a reply without a status code reads as 0 and
    // raises "HTTP status 0".
    if (status < 200 || status > 299)
        throw EHttpError(QStringLiteral("HTTP status %1").arg(status));
    const QByteArray body = r->readAll();
    // Checks the body itself in case no progress report went over the limit before the reply
    // finished.
    tooLarge(body.size());
    if (!failure.isEmpty())
        throw EHttpError(failure);
    return body;
}
