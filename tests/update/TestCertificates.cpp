/*
 * Creates the test certificates by running the openssl command in a temporary folder and loading
 * the files into Qt objects, once per process. Make writes the server extension file, creates a
 * self-signed authority, then a server key and request that the authority signs, and finally a
 * separate self-signed stranger. Identity loads each certificate with its EC key. TestCertificates
 * caches the result in a function-local static. TrustTestAuthority puts the authority alone into
 * the default CA list. Every failure throws std::runtime_error carrying the reason.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

void Openssl(const QString& AFolder, const QStringList& AArguments) {
    QProcess process;
    process.setWorkingDirectory(AFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), AArguments);
    // A run that takes over 30 s, crashes or exits with a nonzero code throws with the command
    // line and its merged output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error("openssl " + AArguments.join(' ').toStdString() + ": " +
                                 process.readAll().toStdString());
}

QByteArray Read(const QString& APath) {
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + APath.toStdString());
    return file.readAll();
}

void WriteText(const QString& APath, const QByteArray& AText) {
    QFile file(APath);
    // A short write counts as a failure, just like failing to open.
    if (!file.open(QIODevice::WriteOnly) || file.write(AText) != AText.size())
        throw std::runtime_error("cannot write " + APath.toStdString());
}

// Each key is a new EC key on the P-256 curve, written unencrypted (-nodes) so Qt can load it
// without a pass phrase.
const QStringList KeyOptions = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                "-nodes"};

TTestIdentity Identity(const QString& AFolder, const QString& AName) {
    // Keys are read as EC, matching KeyOptions.
    return {QSslCertificate(Read(AFolder + "/" + AName + ".crt")),
            QSslKey(Read(AFolder + "/" + AName + ".key"), QSsl::Ec)};
}

TTestCertificates Make() {
    // The folder and all its files are removed when dir goes out of scope, after everything has
    // been read into memory.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString f = dir.path();
    WriteText(f + "/server.ext", "basicConstraints=CA:FALSE\n"
                                 "keyUsage=digitalSignature\n"
                                 "extendedKeyUsage=serverAuth\n"
                                 "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    Openssl(f, QStringList{"req", "-x509"} + KeyOptions +
                   QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj",
                               "/CN=Zentrio Test Authority", "-addext",
                               "basicConstraints=critical,CA:TRUE", "-addext",
                               "keyUsage=critical,keyCertSign,cRLSign"});
    Openssl(f, QStringList{"req"} + KeyOptions +
                   QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj",
                               "/CN=127.0.0.1"});
    // -CAcreateserial lets openssl create the serial file that signing needs.
    Openssl(f, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "server.ext"});
    // Same subject and address as the server, but self-signed, so the only difference is who
    // signed it.
    Openssl(f, QStringList{"req", "-x509"} + KeyOptions +
                   QStringList{"-keyout", "stranger.key", "-out", "stranger.crt", "-days", "2",
                               "-subj", "/CN=127.0.0.1", "-addext",
                               "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    TTestCertificates result;
    result.Authority = QSslCertificate(Read(f + "/ca.crt"));
    result.Server = Identity(f, "server");
    result.Stranger = Identity(f, "stranger");
    // A certificate or key built from data Qt cannot parse is null, which this check catches.
    if (result.Authority.isNull() || result.Server.Key.isNull() || result.Stranger.Key.isNull())
        throw std::runtime_error("openssl made certificates Qt cannot read");
    return result;
}

} // namespace

const TTestCertificates& TestCertificates() {
    // Initialized on the first call only. If Make throws, the static stays uninitialized and the
    // next call tries again.
    static const TTestCertificates certificates = Make();
    return certificates;
}

void TrustTestAuthority() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replaces the CA list rather than adding to it. TLS clients that take the default
    // configuration afterwards trust only the test authority.
    configuration.setCaCertificates({TestCertificates().Authority});
    QSslConfiguration::setDefaultConfiguration(configuration);
}
