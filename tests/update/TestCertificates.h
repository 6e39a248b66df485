#pragma once
// A certificate authority made for the tests, with a server certificate for 127.0.0.1 that it
// signed, and a stranger's self-signed certificate for the same address. Made once per test
// program with the openssl command; trusted only inside this process (TrustTestAuthority).
#include <QSslCertificate>
#include <QSslKey>

struct TTestIdentity {
    QSslCertificate Certificate;
    QSslKey Key;
};

struct TTestCertificates {
    QSslCertificate Authority;
    TTestIdentity Server;   // signed by Authority
    TTestIdentity Stranger; // self-signed, trusted by nobody
};

// Made on first use; a failure to make them fails the calling test with the reason.
const TTestCertificates& TestCertificates();

// Makes the test authority the only one this process's TLS clients trust.
void TrustTestAuthority();
