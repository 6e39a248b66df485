// Linked into every test program: unless a test run chose a site of its own, the vendor's web
// site is a closed port on this machine, so no update check of a test ever leaves it.
#include <cstdlib>

namespace {

const int gLocalVendorSite = setenv("ZENTRIO_VENDOR_SITE", "https://127.0.0.1:9", 0);

} // namespace
