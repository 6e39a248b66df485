/*
 * Exercises HttpGet against a local HTTPS test server. It covers which responses yield a body, the
 * limits on size, time and scheme, redirects, and trusting an extra certificate authority named
 * for a local vendor site. Every failure is expected as an EHttpError. The parameterised test
 * turns that error into a message, so one comparison covers both success and failure.
 */
#include "UpdateTestKit.h"
#include "uHttpGet.h"
#include "uVendorSite.h"

#include <QTemporaryFile>

namespace {

struct GetCase {
    const char* Name;
    THttpResponse Response;
    bool Succeeds;
    // When true, the server presents the Stranger certificate, whose authority HttpGet trusts only
    // if it is passed in.
    bool StrangerCertificate = false;
};

void PrintTo(const GetCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Name;
}

// Small limits keep the hanging and oversized cases short. A 2048-byte body is already refused
// under them, while the short bodies pass.
const THttpLimits ShortLimits{500, 1024, 5};

class HttpGetCases : public UpdateFixture, public ::testing::WithParamInterface<GetCase> {};

// The GET runs on this thread: its own event loop serves the local server as well.
TEST_P(HttpGetCases, ReturnsTheBodyOfASuccessOnlyWithinItsBounds) {
    const GetCase& c = GetParam();
    THttpsTestServer server(c.StrangerCertificate ? TestCertificates().Stranger
                                                  : TestCertificates().Server);
    // Gives a redirect somewhere to land. Every other path gets the case's own response.
    server.SetHandler([&](const QByteArray& APath) {
        if (APath == "/moved")
            return HttpOk("arrived");
        return c.Response;
    });
    QByteArray body;
    QString failure;
    // HttpGet either returns the body or throws EHttpError. The message marks the failure and is
    // printed when an expectation misses.
    try {
        body = HttpGet(QUrl(server.Url("/file")), ShortLimits);
    } catch (const EHttpError& error) {
        failure = error.Message();
    }
    // An empty failure message means the GET succeeded.
    EXPECT_EQ(failure.isEmpty(), c.Succeeds) << failure.toStdString();
    if (c.Succeeds) {
        EXPECT_FALSE(body.isEmpty());
    }
}

// Size is checked twice: once announced by a Content-Length header, and once without one. In the
// second case the 200000 bytes can only be caught while the body is read.
INSTANTIATE_TEST_SUITE_P(Cases, HttpGetCases,
                         ::testing::Values(GetCase{"ok", HttpOk("<Info/>"), true},
                                           GetCase{"ok without length", HttpOk("x", false), true},
                                           GetCase{"not found", HttpStatus(404), false},
                                           GetCase{"server error", HttpStatus(500), false},
                                           GetCase{"never answers", HttpHang(), false},
                                           GetCase{"announced too large",
                                                   HttpOk(QByteArray(2048, 'x')), false},
                                           GetCase{"too large without length",
                                                   HttpOk(QByteArray(200000, 'x'), false), false},
                                           GetCase{"certificate of an unknown authority",
                                                   HttpOk("<Info/>"), false, true}));

TEST_F(UpdateFixture, HttpGetRefusesAnythingButHttpsBeforeConnecting) {
    // Plain http, another scheme, a relative path and an empty URL must each throw.
    for (const char* url : {"http://127.0.0.1:9/file", "ftp://127.0.0.1/file", "/file", ""})
        EXPECT_THROW(HttpGet(QUrl(url), ShortLimits), EHttpError) << url;
}

TEST_F(UpdateFixture, HttpGetFollowsAnHttpsRedirectToTheNewPlace) {
    THttpsTestServer server;
    server.SetHandler([](const QByteArray& APath) {
        return APath == "/moved" ? HttpOk("arrived") : HttpRedirect("/moved");
    });
    EXPECT_EQ(HttpGet(QUrl(server.Url("/file")), ShortLimits), "arrived");
    // Requests lists the paths in order, which shows that the redirect was followed by a second
    // request to the same server.
    EXPECT_EQ(server.Requests(), (QList<QByteArray>{"/file", "/moved"}));
}

TEST_F(UpdateFixture, HttpGetRefusesARedirectToPlainHttp) {
    // Plain serves without TLS. Its empty request list afterwards shows that HttpGet refused the
    // redirect without contacting the http target at all.
    THttpsTestServer plain{THttpsTestServer::Plain{}};
    plain.Serve(HttpOk(VersionXml(9, 0, 0, 0)));
    THttpsTestServer server;
    server.Serve(HttpRedirect(plain.Url("/file").toUtf8()));
    EXPECT_THROW(HttpGet(QUrl(server.Url("/file")), ShortLimits), EHttpError);
    EXPECT_TRUE(plain.Requests().isEmpty());
}

TEST_F(UpdateFixture, AnAuthorityNamedForALocalVendorSiteIsTrustedAsWell) {
    THttpsTestServer server(TestCertificates().Stranger);
    server.Serve(HttpOk("<Info/>"));
    QTemporaryFile pem;
    ASSERT_TRUE(pem.open());
    pem.write(TestCertificates().Stranger.Certificate.toPem());
    pem.close();
    // The site variable is saved and restored, and ZENTRIO_VENDOR_CA is cleared, so later tests
    // see the environment as it was.
    const QByteArray site = qgetenv("ZENTRIO_VENDOR_SITE");
    qputenv("ZENTRIO_VENDOR_CA", pem.fileName().toLocal8Bit());
    // With the CA file named and the test's own site set, the list holds just the Stranger
    // certificate. Without the site it is empty.
    const QList<QSslCertificate> named = VendorSiteAuthorities();
    qunsetenv("ZENTRIO_VENDOR_SITE"); // the authority counts only with a site of the test's own
    const QList<QSslCertificate> withoutSite = VendorSiteAuthorities();
    qputenv("ZENTRIO_VENDOR_SITE", site);
    qunsetenv("ZENTRIO_VENDOR_CA");

    EXPECT_EQ(named, QList<QSslCertificate>{TestCertificates().Stranger.Certificate});
    EXPECT_TRUE(withoutSite.isEmpty());
    EXPECT_EQ(HttpGet(QUrl(server.Url("/file")), ShortLimits, named), "<Info/>");
    // Without the extra authority the same request fails, so the trust comes only from the list
    // passed in.
    EXPECT_THROW(HttpGet(QUrl(server.Url("/file")), ShortLimits), EHttpError);
}

} // namespace
