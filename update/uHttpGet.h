#pragma once
// One bounded HTTPS GET into memory, run on the calling thread (the update thread): https
// only, certificates verified, no redirect away from https, a time-out for the whole
// transfer and a limit on the size of the body. Any failure raises EHttpError.
#include "uExceptions.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

class EHttpError : public Exception {
    using Exception::Exception;
};

struct THttpLimits {
    int TimeoutMs = 20000;   // the whole transfer, connection and redirects included
    qint64 MaxBytes = 65536; // far more than a version file holds
    int MaxRedirects = 5;
};

// Fetches AUrl and returns the body of a successful (2xx) response, trusting the system's
// certificate authorities and AExtraAuthorities. Ends early with a failure when the calling
// thread is asked to stop (QThread::requestInterruption).
QByteArray HttpGet(const QUrl& AUrl, const THttpLimits& ALimits = {},
                   const QList<QSslCertificate>& AExtraAuthorities = {});
