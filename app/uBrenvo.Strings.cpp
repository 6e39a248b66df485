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
      FVersion(QStringLiteral("Version")),
      FRightsNotInstalled(QStringLiteral(
          "This copy of Zentrio is not installed, so no polkit action lets it ask for them; nor "
          "does NetworkManager let this user change the adapters.")),
      FRightsRefused(QStringLiteral(
          "polkit does not let this user run the netsh tool of Zentrio, nor does NetworkManager "
          "let this user change the adapters.")),
      FRightsNoPolkit(QStringLiteral(
          "polkit, through which Zentrio asks for them, cannot be reached (%1); nor does "
          "NetworkManager let this user change the adapters.")),
      FRightsNoPkexec(
          QStringLiteral("pkexec, through which Zentrio asks for them, is not installed; nor does "
                         "NetworkManager let this user change the adapters.")),
      FAutomaticIP(QStringLiteral("Automatic IP (DHCP)")), FApplying(QStringLiteral("applying...")),
      FAdapterNotPresent(QStringLiteral("%1 not present")),
      FDeleteProfile(QStringLiteral("Delete IP profile?")),
      FSettingsNotSaved(QStringLiteral("The settings could not be saved.")),
      FWarningTitle(QStringLiteral("Warning")), FErrorTitle(QStringLiteral("Error")),
      FConfirmTitle(QStringLiteral("Confirm")), FInformationTitle(QStringLiteral("Information")),
      FInForce(QStringLiteral("In force")), FSwitchCommand(QStringLiteral("Switch")),
      FEditCommand(QStringLiteral("Edit")), FDeleteCommand(QStringLiteral("Delete")),
      FSwitchHint(QStringLiteral("Switch to the profile \"%1\"")),
      FEditHint(QStringLiteral("Edit the profile \"%1\"")),
      FDeleteHint(QStringLiteral("Delete the profile \"%1\"")) {}

TBrenvoStrings& BrenvoStrings() {
    if (!Instance())
        Instance() = std::make_unique<TBrenvoStrings>();
    return *Instance();
}

void FreeBrenvoStrings() {
    Instance().reset();
}
