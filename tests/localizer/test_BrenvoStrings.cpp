// The program's strings object, translated by property name.
#include "LocalizerTestKit.h"
#include "uBrenvo.Strings.h"

namespace {

// FreeBrenvoStrings runs before the base TearDown frees the localizer, so each test gets a strings
// object that starts again from the built-in texts.
class BrenvoStringsTest : public LocalizerFixture {
protected:
    void TearDown() override {
        FreeBrenvoStrings();
        LocalizerFixture::TearDown();
    }
};

TEST_F(BrenvoStringsTest, BuiltInTextsMakeTheStringsSectionOfATemplate) {
    TLocalizer& localizer = InstallLocalizer();
    const QString path = LangFile("template.lng");
    // The object's current texts are written as the Strings section of a language file, keyed by
    // property name. Loading that file back must give this exact map.
    localizer.SaveStrings(&BrenvoStrings(), path);
    localizer.LoadLocale(path, false);
    // Some entries are compared against the object's getters or the TDifferenceTexts defaults
    // rather than literal text, so the test ties each key to its source of built-in text. "none"
    // matches the word used in the switch check's messages.
    EXPECT_EQ(localizer.Strings(),
              TLStrings({{"Show", "Show"},
                         {"Hide", "Hide"},
                         {"IncorrectIPProfile",
                          "Unable to apply IP profile. Please check profile settings."},
                         {"Version", "Version"},
                         {"RightsNotInstalled", BrenvoStrings().RightsNotInstalled()},
                         {"RightsRefused", BrenvoStrings().RightsRefused()},
                         {"RightsNoPolkit", BrenvoStrings().RightsNoPolkit()},
                         {"RightsNoPkexec", BrenvoStrings().RightsNoPkexec()},
                         {"AutomaticIP", "Automatic IP (DHCP)"},
                         {"Applying", "applying..."},
                         {"AdapterNotPresent", "%1 not present"},
                         {"NeedsAttention", "needs attention"},
                         {"UnreadableAddress", "%1 \"%2\" is not an IPv4 address"},
                         {"FieldAddress", "Address"},
                         {"FieldMask", "Mask"},
                         {"FieldGateway", "Gateway"},
                         {"FieldDns", "DNS server"},
                         {"FieldAlternateDns", "Alternate DNS server"},
                         {"DeleteProfile", "Delete IP profile?"},
                         {"SettingsNotSaved", "The settings could not be saved."},
                         {"WarningTitle", "Warning"},
                         {"ErrorTitle", "Error"},
                         {"ConfirmTitle", "Confirm"},
                         {"InformationTitle", "Information"},
                         {"InForce", "In force"},
                         {"SwitchCommand", "Switch"},
                         {"EditCommand", "Edit"},
                         {"DeleteCommand", "Delete"},
                         {"SwitchHint", "Switch to the profile \"%1\""},
                         {"EditHint", "Edit the profile \"%1\""},
                         {"DeleteHint", "Delete the profile \"%1\""},
                         // What a switch that did not take left differing: the engine's texts.
                         {"SwitchDhcpNotTaken", TDifferenceTexts().DhcpNotTaken},
                         {"SwitchNoLease", TDifferenceTexts().NoLease},
                         {"SwitchStaticNotTaken", TDifferenceTexts().StaticNotTaken},
                         {"SwitchAddressDiffers", TDifferenceTexts().AddressDiffers},
                         {"SwitchMaskDiffers", TDifferenceTexts().MaskDiffers},
                         {"SwitchGatewayDiffers", TDifferenceTexts().GatewayDiffers},
                         {"SwitchDnsDhcpNotTaken", TDifferenceTexts().DnsDhcpNotTaken},
                         {"SwitchDnsStaticNotTaken", TDifferenceTexts().DnsStaticNotTaken},
                         {"SwitchDnsDiffers", TDifferenceTexts().DnsDiffers},
                         {"SwitchNone", "none"},
                         // Import, export and the command line.
                         {"ImportCaption", BrenvoStrings().ImportCaption()},
                         {"ExportCaption", BrenvoStrings().ExportCaption()},
                         {"ProfilesFileFilter", BrenvoStrings().ProfilesFileFilter()},
                         {"ExportFileName", BrenvoStrings().ExportFileName()},
                         {"ImportFailed", BrenvoStrings().ImportFailed()},
                         {"ExportFailed", BrenvoStrings().ExportFailed()},
                         {"ImportReplace", BrenvoStrings().ImportReplace()},
                         {"ImportUnbound", BrenvoStrings().ImportUnbound()},
                         {"ImportNotSaved", BrenvoStrings().ImportNotSaved()},
                         {"CliHelp", BrenvoStrings().CliHelp()},
                         {"CliUnknownOption", BrenvoStrings().CliUnknownOption()},
                         {"CliMissingValue", BrenvoStrings().CliMissingValue()},
                         {"CliUnexpected", BrenvoStrings().CliUnexpected()},
                         {"CliOneCommand", BrenvoStrings().CliOneCommand()},
                         {"CliReplaceAlone", BrenvoStrings().CliReplaceAlone()},
                         {"CliNoProfile", BrenvoStrings().CliNoProfile()},
                         {"CliSharedName", BrenvoStrings().CliSharedName()},
                         {"CliNoAdapter", BrenvoStrings().CliNoAdapter()},
                         {"CliNoRights", BrenvoStrings().CliNoRights()},
                         {"CliKept", BrenvoStrings().CliKept()},
                         {"CliBusy", BrenvoStrings().CliBusy()},
                         {"CliNoAnswer", BrenvoStrings().CliNoAnswer()},
                         {"CliOldInstance", BrenvoStrings().CliOldInstance()},
                         {"CliSettingsUnreadable", BrenvoStrings().CliSettingsUnreadable()},
                         {"CliStillRunning", BrenvoStrings().CliStillRunning()}}));
}

TEST_F(BrenvoStringsTest, ALanguageNamingOnlyHideChangesOnlyHide) {
    TLocalizer& localizer = InstallLocalizer();
    // The file names Hide and also Other. No property is named Other, so that entry is expected to
    // change nothing.
    localizer.LoadLocale(AddLangFile("de.lng", LangXml("Deutsch", "DE", "",
                                                       "<Hide>Verbergen</Hide><Other>x</Other>")),
                         false);
    // LocalizeStrings copies only the entries the loaded language names. Properties it does not
    // name keep their built-in texts, as the following checks show.
    localizer.LocalizeStrings(&BrenvoStrings());
    EXPECT_EQ(BrenvoStrings().Hide(), "Verbergen");
    EXPECT_EQ(BrenvoStrings().Show(), "Show");
    EXPECT_EQ(BrenvoStrings().IncorrectIPProfile(),
              "Unable to apply IP profile. Please check profile settings.");
    EXPECT_EQ(BrenvoStrings().Version(), "Version");

    // A later language that names nothing keeps the translated text.
    localizer.LoadLocale(AddLangFile("fr.lng", LangXml("Français", "FR", "")), false);
    // The French file's Strings section is empty, so no property is overwritten and Hide keeps the
    // German text from before.
    localizer.LocalizeStrings(&BrenvoStrings());
    EXPECT_EQ(BrenvoStrings().Hide(), "Verbergen");

    // Frees the translated object so the next BrenvoStrings() call builds a new one. TearDown
    // frees it again after the test.
    FreeBrenvoStrings();
    EXPECT_EQ(BrenvoStrings().Hide(), "Hide") << "a new object starts with the built-in texts";
}

} // namespace
