/*
 * Reads the site address and an extra authority file from the environment, else uses the built-in
 * site.
 */
#include "uVendorSite.h"

namespace {

const char* const DefaultVendorSite = "https://www.ovalith.com";
const char* const VendorSiteVariable = "ZENTRIO_VENDOR_SITE";
const char* const VendorAuthorityVariable = "ZENTRIO_VENDOR_CA";

} // namespace

QString VendorSite() {
    QString site = qEnvironmentVariable(VendorSiteVariable).trimmed();
    if (site.isEmpty())
        site = QString::fromLatin1(DefaultVendorSite);
    // Trailing slashes are removed so a path starting with "/" appends cleanly.
    while (site.endsWith(u'/'))
        site.chop(1);
    return site;
}

QString VendorUrl(const QString& APath) {
    return VendorSite() + APath;
}

QList<QSslCertificate> VendorSiteAuthorities() {
    const QString file = qEnvironmentVariable(VendorAuthorityVariable);
    // A certificate file counts only while the site address is overridden.
    if (qEnvironmentVariable(VendorSiteVariable).trimmed().isEmpty() || file.isEmpty())
        return {};
    return QSslCertificate::fromPath(file, QSsl::Pem);
}
