#include "uBrenvo.Strings.h"

#include <memory>

namespace {

std::unique_ptr<TBrenvoStrings>& Instance() {
    static std::unique_ptr<TBrenvoStrings> instance;
    return instance;
}

} // namespace

TBrenvoStrings::TBrenvoStrings()
    : FShow(QStringLiteral("Show")), FHide(QStringLiteral("Hide")),
      FIncorrectIPProfile(
          QStringLiteral("Unable to apply IP profile. Please check profile settings.")),
      FVersion(QStringLiteral("Version")) {}

TBrenvoStrings& BrenvoStrings() {
    if (!Instance())
        Instance() = std::make_unique<TBrenvoStrings>();
    return *Instance();
}

void FreeBrenvoStrings() {
    Instance().reset();
}
