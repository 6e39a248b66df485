/*
 * Routes the class-level create operations of ParvelaFactory to the factory held in installed_,
 * raising Exception when none is held. The Install defined here clears that pointer. A concrete
 * factory sets it through its own Install, so the create calls work only after that has run.
 */
#include "intf_Parvela.h"

const ParvelaFactory* ParvelaFactory::installed_ = nullptr;

namespace {

// Without an installed factory there is nothing to forward to: say so instead of crashing.
const ParvelaFactory& Require(const ParvelaFactory* AFactory) {
    if (!AFactory)
        throw Exception(QStringLiteral("No factory is installed for the utility classes"));
    return *AFactory;
}

} // namespace

// Clears any installed factory, so every later create call raises until a concrete factory
// installs itself again.
void ParvelaFactory::Install() {
    installed_ = nullptr;
}

TStringUtils* ParvelaFactory::CreateStringUtils() {
    return Require(installed_).DoCreateStringUtils();
}

TPathUtils* ParvelaFactory::CreatePathUtils() {
    return Require(installed_).DoCreatePathUtils();
}

TFolderUtils* ParvelaFactory::CreateFolderUtils() {
    return Require(installed_).DoCreateFolderUtils();
}

TFileUtils* ParvelaFactory::CreateFileUtils() {
    return Require(installed_).DoCreateFileUtils();
}

TRegistryUtils* ParvelaFactory::CreateRegistryUtils() {
    return Require(installed_).DoCreateRegistryUtils();
}

TOptions* ParvelaFactory::CreateOptions() {
    return Require(installed_).DoCreateOptions();
}

TSystemUtils* ParvelaFactory::CreateSystemUtils() {
    return Require(installed_).DoCreateSystemUtils();
}
