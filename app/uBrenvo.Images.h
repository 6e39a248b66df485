#pragma once
// The pictures of the profile rows, shared by every row frame: created once at start-up, after
// the main window.
#include "uComponentLayer.h"

class TdmImages : public TDataModule {
    Q_OBJECT

public:
    explicit TdmImages(QObject* AOwner = nullptr);
    ~TdmImages() override;

    TImageList* ilProfile;      // 32 x 32: "ip-profile-32"
    TImageList* ilIpProfileCmd; // 16 x 16: "power-16-2", "edit-16", "delete_16x16"
};

// The program's image module while it exists, or none.
TdmImages* dmImages();
