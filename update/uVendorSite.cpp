#include "uVendorSite.h"

namespace {

const char* const DefaultVendorSite = "https://www.ovalith.com";
const char* const VendorSiteVariable = "ZENTRIO_VENDOR_SITE";

} // namespace

QString VendorSite() {
    QString site = qEnvironmentVariable(VendorSiteVariable).trimmed();
    if (site.isEmpty())
        site = QString::fromLatin1(DefaultVendorSite);
    while (site.endsWith(u'/'))
        site.chop(1);
    return site;
}

QString VendorUrl(const QString& APath) {
    return VendorSite() + APath;
}
