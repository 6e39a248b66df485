/*
 * Builds the image lists the pages draw from and publishes the newest module through dmImages.
 */
#include "uBrenvo.Images.h"

namespace {

TdmImages* gImages = nullptr;

} // namespace

TdmImages::TdmImages(QObject* AOwner) : TDataModule(AOwner, QStringLiteral("dmImages")) {
    ilProfile = new TImageList(this, QStringLiteral("ilProfile"), 32, 32);
    ilProfile->AddResource(QStringLiteral("ip-profile-32"));
    ilIpProfileCmd = new TImageList(this, QStringLiteral("ilIpProfileCmd"), 16, 16);
    for (const char* name : {"power-16-2", "edit-16", "delete_16x16"})
        ilIpProfileCmd->AddResource(QLatin1String(name));
    Loaded();
    gImages = this;
}

TdmImages::~TdmImages() {
    // Clears the pointer only when it still names this module, so ending an older one keeps a
    // newer one reachable.
    if (gImages == this)
        gImages = nullptr;
}

TdmImages* dmImages() {
    return gImages;
}
