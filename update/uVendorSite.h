#pragma once
// The vendor's web site, written in one place. The environment variable ZENTRIO_VENDOR_SITE
// replaces it (tests and trial runs point the program at a local server); only https
// addresses are ever fetched. Along with it, ZENTRIO_VENDOR_CA may name a PEM file with the
// certificate authority of that server, trusted in addition to the system's.
#include <QList>
#include <QSslCertificate>
#include <QString>

// The site's address without a trailing slash, e.g. "https://www.ovalith.com".
QString VendorSite();
// The address of APath (beginning with "/") on the vendor's site.
QString VendorUrl(const QString& APath);

// The authorities named by ZENTRIO_VENDOR_CA while ZENTRIO_VENDOR_SITE is set; none otherwise.
QList<QSslCertificate> VendorSiteAuthorities();
