#pragma once
// The texts the program composes in code rather than taking them from a form. The localizer
// translates them by property name like any published text of a form.
#include "uIpProfiles.h"
#include "uSwitchCheck.h"

#include <QObject>
#include <QString>

class TBrenvoStrings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Show READ Show WRITE SetShow)
    Q_PROPERTY(QString Hide READ Hide WRITE SetHide)
    Q_PROPERTY(QString IncorrectIPProfile READ IncorrectIPProfile WRITE SetIncorrectIPProfile)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_PROPERTY(QString RightsNotInstalled READ RightsNotInstalled WRITE SetRightsNotInstalled)
    Q_PROPERTY(QString RightsRefused READ RightsRefused WRITE SetRightsRefused)
    Q_PROPERTY(QString RightsNoPolkit READ RightsNoPolkit WRITE SetRightsNoPolkit)
    Q_PROPERTY(QString RightsNoPkexec READ RightsNoPkexec WRITE SetRightsNoPkexec)
    Q_PROPERTY(QString AutomaticIP READ AutomaticIP WRITE SetAutomaticIP)
    Q_PROPERTY(QString Applying READ Applying WRITE SetApplying)
    Q_PROPERTY(QString AdapterNotPresent READ AdapterNotPresent WRITE SetAdapterNotPresent)
    Q_PROPERTY(QString NeedsAttention READ NeedsAttention WRITE SetNeedsAttention)
    Q_PROPERTY(QString UnreadableAddress READ UnreadableAddress WRITE SetUnreadableAddress)
    Q_PROPERTY(QString FieldAddress READ FieldAddress WRITE SetFieldAddress)
    Q_PROPERTY(QString FieldMask READ FieldMask WRITE SetFieldMask)
    Q_PROPERTY(QString FieldGateway READ FieldGateway WRITE SetFieldGateway)
    Q_PROPERTY(QString FieldDns READ FieldDns WRITE SetFieldDns)
    Q_PROPERTY(QString FieldAlternateDns READ FieldAlternateDns WRITE SetFieldAlternateDns)
    Q_PROPERTY(QString DeleteProfile READ DeleteProfile WRITE SetDeleteProfile)
    Q_PROPERTY(QString SettingsNotSaved READ SettingsNotSaved WRITE SetSettingsNotSaved)
    Q_PROPERTY(QString WarningTitle READ WarningTitle WRITE SetWarningTitle)
    Q_PROPERTY(QString ErrorTitle READ ErrorTitle WRITE SetErrorTitle)
    Q_PROPERTY(QString ConfirmTitle READ ConfirmTitle WRITE SetConfirmTitle)
    Q_PROPERTY(QString InformationTitle READ InformationTitle WRITE SetInformationTitle)
    Q_PROPERTY(QString InForce READ InForce WRITE SetInForce)
    Q_PROPERTY(QString SwitchCommand READ SwitchCommand WRITE SetSwitchCommand)
    Q_PROPERTY(QString EditCommand READ EditCommand WRITE SetEditCommand)
    Q_PROPERTY(QString DeleteCommand READ DeleteCommand WRITE SetDeleteCommand)
    Q_PROPERTY(QString SwitchHint READ SwitchHint WRITE SetSwitchHint)
    Q_PROPERTY(QString EditHint READ EditHint WRITE SetEditHint)
    Q_PROPERTY(QString DeleteHint READ DeleteHint WRITE SetDeleteHint)
    Q_PROPERTY(QString SwitchDhcpNotTaken READ SwitchDhcpNotTaken WRITE SetSwitchDhcpNotTaken)
    Q_PROPERTY(QString SwitchNoLease READ SwitchNoLease WRITE SetSwitchNoLease)
    Q_PROPERTY(QString SwitchStaticNotTaken READ SwitchStaticNotTaken WRITE SetSwitchStaticNotTaken)
    Q_PROPERTY(QString SwitchAddressDiffers READ SwitchAddressDiffers WRITE SetSwitchAddressDiffers)
    Q_PROPERTY(QString SwitchMaskDiffers READ SwitchMaskDiffers WRITE SetSwitchMaskDiffers)
    Q_PROPERTY(QString SwitchGatewayDiffers READ SwitchGatewayDiffers WRITE SetSwitchGatewayDiffers)
    Q_PROPERTY(
        QString SwitchDnsDhcpNotTaken READ SwitchDnsDhcpNotTaken WRITE SetSwitchDnsDhcpNotTaken)
    Q_PROPERTY(QString SwitchDnsStaticNotTaken READ SwitchDnsStaticNotTaken WRITE
                   SetSwitchDnsStaticNotTaken)
    Q_PROPERTY(QString SwitchDnsDiffers READ SwitchDnsDiffers WRITE SetSwitchDnsDiffers)
    Q_PROPERTY(QString SwitchNone READ SwitchNone WRITE SetSwitchNone)
    Q_PROPERTY(QString ImportCaption READ ImportCaption WRITE SetImportCaption)
    Q_PROPERTY(QString ExportCaption READ ExportCaption WRITE SetExportCaption)
    Q_PROPERTY(QString ProfilesFileFilter READ ProfilesFileFilter WRITE SetProfilesFileFilter)
    Q_PROPERTY(QString ExportFileName READ ExportFileName WRITE SetExportFileName)
    Q_PROPERTY(QString ImportFailed READ ImportFailed WRITE SetImportFailed)
    Q_PROPERTY(QString ExportFailed READ ExportFailed WRITE SetExportFailed)
    Q_PROPERTY(QString ImportReplace READ ImportReplace WRITE SetImportReplace)
    Q_PROPERTY(QString ImportUnbound READ ImportUnbound WRITE SetImportUnbound)
    Q_PROPERTY(QString ImportNotSaved READ ImportNotSaved WRITE SetImportNotSaved)
    Q_PROPERTY(QString CliHelp READ CliHelp WRITE SetCliHelp)
    Q_PROPERTY(QString CliUnknownOption READ CliUnknownOption WRITE SetCliUnknownOption)
    Q_PROPERTY(QString CliMissingValue READ CliMissingValue WRITE SetCliMissingValue)
    Q_PROPERTY(QString CliUnexpected READ CliUnexpected WRITE SetCliUnexpected)
    Q_PROPERTY(QString CliOneCommand READ CliOneCommand WRITE SetCliOneCommand)
    Q_PROPERTY(QString CliReplaceAlone READ CliReplaceAlone WRITE SetCliReplaceAlone)
    Q_PROPERTY(QString CliNoProfile READ CliNoProfile WRITE SetCliNoProfile)
    Q_PROPERTY(QString CliSharedName READ CliSharedName WRITE SetCliSharedName)
    Q_PROPERTY(QString CliNoAdapter READ CliNoAdapter WRITE SetCliNoAdapter)
    Q_PROPERTY(QString CliNoRights READ CliNoRights WRITE SetCliNoRights)
    Q_PROPERTY(QString CliKept READ CliKept WRITE SetCliKept)
    Q_PROPERTY(QString CliBusy READ CliBusy WRITE SetCliBusy)
    Q_PROPERTY(QString CliNoAnswer READ CliNoAnswer WRITE SetCliNoAnswer)
    Q_PROPERTY(QString CliOldInstance READ CliOldInstance WRITE SetCliOldInstance)
    Q_PROPERTY(
        QString CliSettingsUnreadable READ CliSettingsUnreadable WRITE SetCliSettingsUnreadable)
    Q_PROPERTY(QString CliStillRunning READ CliStillRunning WRITE SetCliStillRunning)

public:
    TBrenvoStrings();

    // Caption of the tray toggle while the window is hidden.
    QString Show() const { return FShow; }
    void SetShow(const QString& AValue) { FShow = AValue; }
    // Caption of the tray toggle while the window is visible.
    QString Hide() const { return FHide; }
    void SetHide(const QString& AValue) { FHide = AValue; }
    // First line of the message shown when switching a profile fails.
    QString IncorrectIPProfile() const { return FIncorrectIPProfile; }
    void SetIncorrectIPProfile(const QString& AValue) { FIncorrectIPProfile = AValue; }
    QString Version() const { return FVersion; }
    void SetVersion(const QString& AValue) { FVersion = AValue; }
    // What the rights panel says is missing when no way to switch exists (Linux): no polkit
    // action names the netsh tool; polkit refuses this user; polkit cannot be reached (%1: what
    // failed); pkexec is not installed.
    QString RightsNotInstalled() const { return FRightsNotInstalled; }
    void SetRightsNotInstalled(const QString& AValue) { FRightsNotInstalled = AValue; }
    QString RightsRefused() const { return FRightsRefused; }
    void SetRightsRefused(const QString& AValue) { FRightsRefused = AValue; }
    QString RightsNoPolkit() const { return FRightsNoPolkit; }
    void SetRightsNoPolkit(const QString& AValue) { FRightsNoPolkit = AValue; }
    QString RightsNoPkexec() const { return FRightsNoPkexec; }
    void SetRightsNoPkexec(const QString& AValue) { FRightsNoPkexec = AValue; }
    // The address line of a profile that gets its address by DHCP.
    QString AutomaticIP() const { return FAutomaticIP; }
    void SetAutomaticIP(const QString& AValue) { FAutomaticIP = AValue; }
    // The marker of the row whose profile is being applied.
    QString Applying() const { return FApplying; }
    void SetApplying(const QString& AValue) { FApplying = AValue; }
    // Why a row cannot be switched: "%1" is the adapter's last known name.
    QString AdapterNotPresent() const { return FAdapterNotPresent; }
    void SetAdapterNotPresent(const QString& AValue) { FAdapterNotPresent = AValue; }
    // The marker of a row (and a tray entry) whose profile holds text that is no address.
    QString NeedsAttention() const { return FNeedsAttention; }
    void SetNeedsAttention(const QString& AValue) { FNeedsAttention = AValue; }
    // What such a profile holds: %1 the field's name (below), %2 the text.
    QString UnreadableAddress() const { return FUnreadableAddress; }
    void SetUnreadableAddress(const QString& AValue) { FUnreadableAddress = AValue; }
    // The names of a profile's address fields.
    QString FieldAddress() const { return FFieldAddress; }
    void SetFieldAddress(const QString& AValue) { FFieldAddress = AValue; }
    QString FieldMask() const { return FFieldMask; }
    void SetFieldMask(const QString& AValue) { FFieldMask = AValue; }
    QString FieldGateway() const { return FFieldGateway; }
    void SetFieldGateway(const QString& AValue) { FFieldGateway = AValue; }
    QString FieldDns() const { return FFieldDns; }
    void SetFieldDns(const QString& AValue) { FFieldDns = AValue; }
    QString FieldAlternateDns() const { return FFieldAlternateDns; }
    void SetFieldAlternateDns(const QString& AValue) { FFieldAlternateDns = AValue; }
    // The question before a profile is deleted.
    QString DeleteProfile() const { return FDeleteProfile; }
    void SetDeleteProfile(const QString& AValue) { FDeleteProfile = AValue; }
    // First line of the message shown when the settings file cannot be written.
    QString SettingsNotSaved() const { return FSettingsNotSaved; }
    void SetSettingsNotSaved(const QString& AValue) { FSettingsNotSaved = AValue; }
    // The titles of the message boxes.
    QString WarningTitle() const { return FWarningTitle; }
    void SetWarningTitle(const QString& AValue) { FWarningTitle = AValue; }
    QString ErrorTitle() const { return FErrorTitle; }
    void SetErrorTitle(const QString& AValue) { FErrorTitle = AValue; }
    QString ConfirmTitle() const { return FConfirmTitle; }
    void SetConfirmTitle(const QString& AValue) { FConfirmTitle = AValue; }
    QString InformationTitle() const { return FInformationTitle; }
    void SetInformationTitle(const QString& AValue) { FInformationTitle = AValue; }
    // The mark of the profile in force on its row, and what its row says of it to assistive
    // technology: the in-force look is not told by colour alone.
    QString InForce() const { return FInForce; }
    void SetInForce(const QString& AValue) { FInForce = AValue; }
    // The names of a row's buttons, as assistive technology reads them.
    QString SwitchCommand() const { return FSwitchCommand; }
    void SetSwitchCommand(const QString& AValue) { FSwitchCommand = AValue; }
    QString EditCommand() const { return FEditCommand; }
    void SetEditCommand(const QString& AValue) { FEditCommand = AValue; }
    QString DeleteCommand() const { return FDeleteCommand; }
    void SetDeleteCommand(const QString& AValue) { FDeleteCommand = AValue; }
    // The tooltips and descriptions of a row's buttons; %1 is the profile's name.
    QString SwitchHint() const { return FSwitchHint; }
    void SetSwitchHint(const QString& AValue) { FSwitchHint = AValue; }
    QString EditHint() const { return FEditHint; }
    void SetEditHint(const QString& AValue) { FEditHint = AValue; }
    QString DeleteHint() const { return FDeleteHint; }
    void SetDeleteHint(const QString& AValue) { FDeleteHint = AValue; }
    // What a switch that did not take left differing on the adapter (%1 what the adapter has,
    // %2 what the profile asks for; either may be left out), and the word for no value.
    const TDifferenceTexts& SwitchDifferences() const { return FSwitch; }
    QString SwitchDhcpNotTaken() const { return FSwitch.DhcpNotTaken; }
    void SetSwitchDhcpNotTaken(const QString& AValue) { FSwitch.DhcpNotTaken = AValue; }
    QString SwitchNoLease() const { return FSwitch.NoLease; }
    void SetSwitchNoLease(const QString& AValue) { FSwitch.NoLease = AValue; }
    QString SwitchStaticNotTaken() const { return FSwitch.StaticNotTaken; }
    void SetSwitchStaticNotTaken(const QString& AValue) { FSwitch.StaticNotTaken = AValue; }
    QString SwitchAddressDiffers() const { return FSwitch.AddressDiffers; }
    void SetSwitchAddressDiffers(const QString& AValue) { FSwitch.AddressDiffers = AValue; }
    QString SwitchMaskDiffers() const { return FSwitch.MaskDiffers; }
    void SetSwitchMaskDiffers(const QString& AValue) { FSwitch.MaskDiffers = AValue; }
    QString SwitchGatewayDiffers() const { return FSwitch.GatewayDiffers; }
    void SetSwitchGatewayDiffers(const QString& AValue) { FSwitch.GatewayDiffers = AValue; }
    QString SwitchDnsDhcpNotTaken() const { return FSwitch.DnsDhcpNotTaken; }
    void SetSwitchDnsDhcpNotTaken(const QString& AValue) { FSwitch.DnsDhcpNotTaken = AValue; }
    QString SwitchDnsStaticNotTaken() const { return FSwitch.DnsStaticNotTaken; }
    void SetSwitchDnsStaticNotTaken(const QString& AValue) { FSwitch.DnsStaticNotTaken = AValue; }
    QString SwitchDnsDiffers() const { return FSwitch.DnsDiffers; }
    void SetSwitchDnsDiffers(const QString& AValue) { FSwitch.DnsDiffers = AValue; }
    QString SwitchNone() const { return FSwitch.None; }
    void SetSwitchNone(const QString& AValue) { FSwitch.None = AValue; }
    // Title of the file dialog that chooses a profiles file to import.
    QString ImportCaption() const { return FImportCaption; }
    void SetImportCaption(const QString& AValue) { FImportCaption = AValue; }
    // Title of the file dialog that chooses where the profiles go.
    QString ExportCaption() const { return FExportCaption; }
    void SetExportCaption(const QString& AValue) { FExportCaption = AValue; }
    // The file types the two dialogs offer (Qt's filter form).
    QString ProfilesFileFilter() const { return FProfilesFileFilter; }
    void SetProfilesFileFilter(const QString& AValue) { FProfilesFileFilter = AValue; }
    // The file name an export proposes.
    QString ExportFileName() const { return FExportFileName; }
    void SetExportFileName(const QString& AValue) { FExportFileName = AValue; }
    // First line when an import is refused; the reason follows.
    QString ImportFailed() const { return FImportFailed; }
    void SetImportFailed(const QString& AValue) { FImportFailed = AValue; }
    // First line when an export fails; the reason follows.
    QString ExportFailed() const { return FExportFailed; }
    void SetExportFailed(const QString& AValue) { FExportFailed = AValue; }
    // The question before an import replaces profiles (%1: their names).
    QString ImportReplace() const { return FImportReplace; }
    void SetImportReplace(const QString& AValue) { FImportReplace = AValue; }
    // After an import (%1: the names).
    QString ImportUnbound() const { return FImportUnbound; }
    void SetImportUnbound(const QString& AValue) { FImportUnbound = AValue; }
    // First line when an import could not be saved; the reason follows.
    QString ImportNotSaved() const { return FImportNotSaved; }
    void SetImportNotSaved(const QString& AValue) { FImportNotSaved = AValue; }
    // The command line's help text.
    QString CliHelp() const { return FCliHelp; }
    void SetCliHelp(const QString& AValue) { FCliHelp = AValue; }
    // Command line: an option that does not exist.
    QString CliUnknownOption() const { return FCliUnknownOption; }
    void SetCliUnknownOption(const QString& AValue) { FCliUnknownOption = AValue; }
    // Command line: an option without its value.
    QString CliMissingValue() const { return FCliMissingValue; }
    void SetCliMissingValue(const QString& AValue) { FCliMissingValue = AValue; }
    // Command line: an argument no option takes.
    QString CliUnexpected() const { return FCliUnexpected; }
    void SetCliUnexpected(const QString& AValue) { FCliUnexpected = AValue; }
    // Command line: two commands at once.
    QString CliOneCommand() const { return FCliOneCommand; }
    void SetCliOneCommand(const QString& AValue) { FCliOneCommand = AValue; }
    // Command line: --replace without --import.
    QString CliReplaceAlone() const { return FCliReplaceAlone; }
    void SetCliReplaceAlone(const QString& AValue) { FCliReplaceAlone = AValue; }
    // Command line: no such profile.
    QString CliNoProfile() const { return FCliNoProfile; }
    void SetCliNoProfile(const QString& AValue) { FCliNoProfile = AValue; }
    // Command line: a name two profiles share (%2: their GUIDs).
    QString CliSharedName() const { return FCliSharedName; }
    void SetCliSharedName(const QString& AValue) { FCliSharedName = AValue; }
    // Command line: switching a profile whose adapter is gone.
    QString CliNoAdapter() const { return FCliNoAdapter; }
    void SetCliNoAdapter(const QString& AValue) { FCliNoAdapter = AValue; }
    // Command line: no way to switch (%1: what is missing).
    QString CliNoRights() const { return FCliNoRights; }
    void SetCliNoRights(const QString& AValue) { FCliNoRights = AValue; }
    // Command line: an import kept a profile.
    QString CliKept() const { return FCliKept; }
    void SetCliKept(const QString& AValue) { FCliKept = AValue; }
    // Command line: the running program cannot take the command now.
    QString CliBusy() const { return FCliBusy; }
    void SetCliBusy(const QString& AValue) { FCliBusy = AValue; }
    // Command line: the running program ended or hangs.
    QString CliNoAnswer() const { return FCliNoAnswer; }
    void SetCliNoAnswer(const QString& AValue) { FCliNoAnswer = AValue; }
    // Command line: an older running program.
    QString CliOldInstance() const { return FCliOldInstance; }
    void SetCliOldInstance(const QString& AValue) { FCliOldInstance = AValue; }
    // Command line: the settings file is damaged or unreadable.
    QString CliSettingsUnreadable() const { return FCliSettingsUnreadable; }
    void SetCliSettingsUnreadable(const QString& AValue) { FCliSettingsUnreadable = AValue; }
    // Command line: another command holds the settings.
    QString CliStillRunning() const { return FCliStillRunning; }
    void SetCliStillRunning(const QString& AValue) { FCliStillRunning = AValue; }

private:
    QString FShow;
    QString FHide;
    QString FIncorrectIPProfile;
    QString FVersion;
    QString FRightsNotInstalled;
    QString FRightsRefused;
    QString FRightsNoPolkit;
    QString FRightsNoPkexec;
    QString FAutomaticIP;
    QString FApplying;
    QString FAdapterNotPresent;
    QString FNeedsAttention;
    QString FUnreadableAddress;
    QString FFieldAddress;
    QString FFieldMask;
    QString FFieldGateway;
    QString FFieldDns;
    QString FFieldAlternateDns;
    QString FDeleteProfile;
    QString FSettingsNotSaved;
    QString FWarningTitle;
    QString FErrorTitle;
    QString FConfirmTitle;
    QString FInformationTitle;
    QString FInForce;
    QString FSwitchCommand;
    QString FEditCommand;
    QString FDeleteCommand;
    QString FSwitchHint;
    QString FEditHint;
    QString FDeleteHint;
    TDifferenceTexts FSwitch; // the built-in texts are the engine's
    QString FImportCaption;
    QString FExportCaption;
    QString FProfilesFileFilter;
    QString FExportFileName;
    QString FImportFailed;
    QString FExportFailed;
    QString FImportReplace;
    QString FImportUnbound;
    QString FImportNotSaved;
    QString FCliHelp;
    QString FCliUnknownOption;
    QString FCliMissingValue;
    QString FCliUnexpected;
    QString FCliOneCommand;
    QString FCliReplaceAlone;
    QString FCliNoProfile;
    QString FCliSharedName;
    QString FCliNoAdapter;
    QString FCliNoRights;
    QString FCliKept;
    QString FCliBusy;
    QString FCliNoAnswer;
    QString FCliOldInstance;
    QString FCliSettingsUnreadable;
    QString FCliStillRunning;
};

// The program's strings object, created on first use.
TBrenvoStrings& BrenvoStrings();
// What the field AField of a profile holds when it is no address (AText), in the user's
// language.
QString UnreadableAddressText(TIpField AField, const QString& AText);
// Frees it (the ordered shut-down); a later use creates it again with the built-in texts.
void FreeBrenvoStrings();
