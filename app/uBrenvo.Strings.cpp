/*
 * Keeps the program's composed texts in one object that is created when first needed, with English
 * texts built in and placeholders %1 and %2 left for callers to fill with QString::arg.
 * BrenvoStrings reaches the object through a static unique_ptr held by Instance, and builds it on
 * the first call. FreeBrenvoStrings destroys it, so the next BrenvoStrings call builds a new
 * object with the built-in texts again, and any text set through a setter is lost. A reference
 * returned by BrenvoStrings must not be used after FreeBrenvoStrings.
 */
#include "uBrenvo.Strings.h"

#include <memory>

namespace {

// The pointer is a function-local static, so it exists before any use, even from another file's
// start-up code. If FreeBrenvoStrings has not already destroyed the object, the unique_ptr
// destroys it at program exit.
std::unique_ptr<TBrenvoStrings>& Instance() {
    static std::unique_ptr<TBrenvoStrings> instance;
    return instance;
}

// The command line's help, in columns as terminals show them.
const char* const CliHelpText =
    "Usage: zentrio [OPTION]\n"
    "Without an option, Zentrio starts its window (-minimized: in the notification area only).\n"
    "\n"
    "  --list                  one line per profile: name, GUID, adapter, and * for the\n"
    "                          profile in force, separated by tabs\n"
    "  --switch NAME-OR-GUID   switch to the profile, as its Switch command does\n"
    "  --export FILE [NAME-OR-GUID...]\n"
    "                          write the profiles (all when none are named) to FILE\n"
    "  --import FILE [--replace]\n"
    "                          add the profiles of FILE; --replace replaces profiles that\n"
    "                          are here already (they are kept otherwise)\n"
    "  --help                  show this text\n"
    "  --version               show the version\n"
    "\n"
    "When Zentrio runs, the commands go through it and its window shows the result.\n"
    "Exit status: 0 done, 1 failed, 2 bad arguments or no such profile.";

} // namespace

// Every text starts as the English default written here, and setters may replace it later. FSwitch
// is not named in this list, so it keeps whatever TDifferenceTexts gives it on its own
// construction. FCliHelp goes through fromUtf8 because CliHelpText is a plain char array, not a
// QStringLiteral.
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
      FNeedsAttention(QStringLiteral("needs attention")),
      FUnreadableAddress(QStringLiteral("%1 \"%2\" is not an IPv4 address")),
      FFieldAddress(QStringLiteral("Address")), FFieldMask(QStringLiteral("Mask")),
      FFieldGateway(QStringLiteral("Gateway")), FFieldDns(QStringLiteral("DNS server")),
      FFieldAlternateDns(QStringLiteral("Alternate DNS server")),
      FDeleteProfile(QStringLiteral("Delete IP profile?")),
      FSettingsNotSaved(QStringLiteral("The settings could not be saved.")),
      FWarningTitle(QStringLiteral("Warning")), FErrorTitle(QStringLiteral("Error")),
      FConfirmTitle(QStringLiteral("Confirm")), FInformationTitle(QStringLiteral("Information")),
      FInForce(QStringLiteral("In force")), FSwitchCommand(QStringLiteral("Switch")),
      FEditCommand(QStringLiteral("Edit")), FDeleteCommand(QStringLiteral("Delete")),
      FSwitchHint(QStringLiteral("Switch to the profile \"%1\"")),
      FEditHint(QStringLiteral("Edit the profile \"%1\"")),
      FDeleteHint(QStringLiteral("Delete the profile \"%1\"")),
      FImportCaption(QStringLiteral("Import Profiles")),
      FExportCaption(QStringLiteral("Export Profiles")),
      FProfilesFileFilter(QStringLiteral("Zentrio profiles (*.xml);;All files (*)")),
      FExportFileName(QStringLiteral("Zentrio profiles.xml")),
      FImportFailed(QStringLiteral("The profiles could not be imported:")),
      FExportFailed(QStringLiteral("The profiles could not be exported:")),
      FImportReplace(QStringLiteral("These profiles are here already: %1.\nReplace them with the "
                                    "ones from the file? No imports only the others.")),
      FImportUnbound(QStringLiteral(
          "These profiles have no adapter on this computer; choose one in the profile editor: %1")),
      FImportNotSaved(QStringLiteral(
          "The profiles were imported, but the settings file could not be written:")),
      FCliHelp(QString::fromUtf8(CliHelpText)),
      FCliUnknownOption(QStringLiteral("Unknown option \"%1\"; see zentrio --help.")),
      FCliMissingValue(QStringLiteral("%1 needs a value; see zentrio --help.")),
      FCliUnexpected(QStringLiteral("Unexpected argument \"%1\"; see zentrio --help.")),
      FCliOneCommand(QStringLiteral(
          "Give one of --list, --switch, --export, --import, --help and --version at a time.")),
      FCliReplaceAlone(QStringLiteral("--replace goes with --import only.")),
      FCliNoProfile(QStringLiteral("No profile is named \"%1\" or has that GUID.")),
      FCliSharedName(
          QStringLiteral("More than one profile is named \"%1\"; give one of their GUIDs: %2.")),
      FCliNoAdapter(QStringLiteral("The adapter of the profile \"%1\" is not present here.")),
      FCliNoRights(QStringLiteral("This user may not change the network settings. %1")),
      FCliKept(QStringLiteral(
          "The profile \"%1\" is here already and was kept; --replace replaces it.")),
      FCliBusy(QStringLiteral("The running Zentrio has a dialog open; close it and try again.")),
      FCliNoAnswer(QStringLiteral("The running Zentrio did not answer.")),
      FCliOldInstance(
          QStringLiteral("The running Zentrio does not take commands; quit it and try again.")),
      FCliSettingsUnreadable(QStringLiteral("The settings file \"%1\" cannot be read: %2")),
      FCliStillRunning(QStringLiteral("Another Zentrio command is still running; try again.")) {}

// Creates the object only when Instance holds none, so repeated calls return the same object until
// FreeBrenvoStrings is called.
TBrenvoStrings& BrenvoStrings() {
    if (!Instance())
        Instance() = std::make_unique<TBrenvoStrings>();
    return *Instance();
}

// Looks up the name of AField in the current texts and puts it into the UnreadableAddress pattern.
// For example, with the built-in texts, Gateway and "10.0.0.x" give: Gateway "10.0.0.x" is not an
// IPv4 address.
QString UnreadableAddressText(TIpField AField, const QString& AText) {
    const TBrenvoStrings& strings = BrenvoStrings();
    QString field;
    // There is no default case. A TIpField value outside these five leaves field empty, so the
    // result begins with a space before the quoted text.
    switch (AField) {
    case TIpField::IpAddress:
        field = strings.FieldAddress();
        break;
    case TIpField::Mask:
        field = strings.FieldMask();
        break;
    case TIpField::Gateway:
        field = strings.FieldGateway();
        break;
    case TIpField::Dns:
        field = strings.FieldDns();
        break;
    case TIpField::AlternateDns:
        field = strings.FieldAlternateDns();
        break;
    }
    // The two-argument arg fills %1 and %2 in a single pass. A percent sign inside the field name
    // or inside AText is therefore not substituted again.
    return strings.UnreadableAddress().arg(field, AText);
}

// Only this reset ends the object early. Afterwards, BrenvoStrings creates a fresh object with the
// built-in texts.
void FreeBrenvoStrings() {
    Instance().reset();
}
