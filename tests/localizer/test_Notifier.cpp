// The notifier component: subscription for its lifetime, the first translation after the owner
// is built, translation on every language change.
#include "LocalizerTestKit.h"
#include "SampleForms.h"
#include "uMessageBox.h"

#include <QPointer>
#include <QtTest/QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::_;
using ::testing::Eq;

class NotifierTest : public LocalizerFixture {
protected:
    // Installs an engine and loads a language for the sample windows into it.
    TLocalizer& LoadGerman(bool ANotify = false) {
        TLocalizer& localizer = InstallLocalizer();
        // The file has entries for Dialog, AltDialog, Main and Settings. With ANotify false the
        // load raises no update, so windows built afterwards get their first translation only from
        // their own tick.
        localizer.LoadLocale(
            AddLangFile("de.lng",
                        LangXml("Deutsch", "DE",
                                "<Dialog><Caption>Dialogfenster</Caption>"
                                "<lbText.Caption>Text</lbText.Caption>"
                                "<buOk.Caption>Gut</buOk.Caption></Dialog>"
                                "<AltDialog><Caption>Anderer Dialog</Caption></AltDialog>"
                                "<Main><Caption>Beispiel</Caption></Main>"
                                "<Settings><chOption.Caption>Eigene Option</chOption.Caption>"
                                "</Settings>")),
            ANotify);
        return localizer;
    }
};

// The constructor throws when no engine is installed, and no half-built notifier is left as a
// child of the form.
TEST_F(NotifierTest, WithoutAnEngineANotifierCannotBeCreated) {
    ASSERT_EQ(LocalizerInstance(), nullptr);
    TForm form(nullptr, "Form");
    try {
        new TLocalizerNotifier(&form);
        ADD_FAILURE() << "created";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Localizer instance not initialized");
    }
    EXPECT_TRUE(form.findChildren<TLocalizerNotifier*>().isEmpty());
}

TEST_F(NotifierTest, ADialogCreatedAfterALanguageWasLoadedIsTranslatedAtItsFirstTick) {
    LoadGerman();
    TSampleDialog dialog;
    // The first translation waits for a timer, so the designed caption is still shown until the
    // event loop runs.
    EXPECT_EQ(dialog.Caption(), "Dialog") << "not before the event loop runs";
    EXPECT_FALSE(dialog.Localizer->Localized());
    // qWaitFor keeps running the event loop for up to 5000 ms until the notifier reports it has
    // translated.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Localizer->Localized(); }, 5000));
    EXPECT_EQ(dialog.Caption(), "Dialogfenster");
    EXPECT_EQ(dialog.buOk->text(), "Gut");
}

TEST_F(NotifierTest, AdvancedNameChoosesTheFormEntry) {
    LoadGerman();
    TSampleDialog dialog;
    // Set before the first tick, the advanced name makes the notifier read the AltDialog entry
    // instead of the one named after the form. That entry names no button, so buOk keeps "OK".
    dialog.Localizer->SetAdvancedName("AltDialog");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Localizer->Localized(); }, 5000));
    EXPECT_EQ(dialog.Caption(), "Anderer Dialog");
    EXPECT_EQ(dialog.buOk->text(), "OK") << "the other entry names no button";
}

// A dialog whose notifier is switched off before the dialog is built.
class TManualDialog : public TForm {
public:
    // Auto is switched off before Loaded() is called, so no first-tick translation is scheduled
    // for this dialog.
    TManualDialog() : TForm(nullptr, "Dialog") {
        SetCaption("Dialog");
        Localizer = new TLocalizerNotifier(this);
        Localizer->SetAuto(false);
        Loaded();
    }
    TLocalizerNotifier* Localizer;
};

TEST_F(NotifierTest, WithoutAutoOnlyALanguageChangeOrLocalizeTranslates) {
    TLocalizer& localizer = LoadGerman();
    TManualDialog manual;
    TSampleDialog automatic;
    // Waiting on the automatic dialog runs the event loop long enough for the manual dialog's tick
    // to have fired, had one been scheduled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return automatic.Localizer->Localized(); }, 5000));
    EXPECT_EQ(automatic.Caption(), "Dialogfenster");
    EXPECT_EQ(manual.Caption(), "Dialog") << "no first translation without Auto";
    EXPECT_FALSE(manual.Localizer->Localized());

    // Localize translates at once, without waiting for the event loop.
    manual.Localizer->Localize();
    EXPECT_EQ(manual.Caption(), "Dialogfenster");

    manual.SetCaption("Dialog");
    // The caption is reset first, so the new "Dialogfenster" can only come from Notify. The
    // subscription is therefore active even with Auto off.
    localizer.Notify();
    EXPECT_EQ(manual.Caption(), "Dialogfenster");
}

TEST_F(NotifierTest, EveryLanguageChangeTranslatesAgainAndRaisesOnUpdate) {
    TLocalizer& localizer = LoadGerman();
    TSampleDialog dialog;
    int updates = 0;
    // The handler checks the sender, and checks that the caption is already translated when it
    // runs.
    dialog.Localizer->OnUpdate = [&](TObject* ASender) {
        EXPECT_EQ(ASender, dialog.Localizer);
        EXPECT_EQ(dialog.Caption(), "Dialogfenster") << "raised after the translation";
        ++updates;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Localizer->Localized(); }, 5000));
    // The first-tick translation does not count as a language change, so OnUpdate has not been
    // raised.
    EXPECT_EQ(updates, 0) << "the first translation is not a language change";

    // Choosing the same language again reloads it and translates again.
    dialog.SetCaption("changed");
    // Loading with notify true translates subscribers again and raises OnUpdate. Loading the same
    // file with false reloads it quietly, so the count stays at 1.
    localizer.LoadLocale(LangFile("de.lng"), true);
    EXPECT_EQ(dialog.Caption(), "Dialogfenster");
    EXPECT_EQ(updates, 1);
    localizer.LoadLocale(LangFile("de.lng"), false);
    EXPECT_EQ(updates, 1);
}

// The Settings frame inside the form has its own notifier. Its option text comes from the
// "Settings" entry, while the caption comes from "Main".
TEST_F(NotifierTest, ANestedFrameIsTranslatedFromTheFormAndFromItsOwnEntry) {
    LoadGerman(false);
    TSampleForm form;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.Localizer->Localized() && form.Settings->Localizer->Localized(); },
        5000));
    EXPECT_EQ(form.Caption(), "Beispiel");
    EXPECT_EQ(form.Settings->chOption->text(), "Eigene Option");
}

TEST_F(NotifierTest, AnErrorWhileTranslatingAtATickIsShownByTheGeneralHandler) {
    TLocalizer& localizer = InstallLocalizer();
    // The separator entry holds a word where an integer is expected, so translating Main fails on
    // that entry.
    localizer.LoadLocale(
        AddLangFile("bad.lng",
                    LangXml("Kaputt", "KA",
                            "<Main><Caption>Beispiel</Caption>"
                            "<scSample.Separator>Semikolon</scSample.Separator></Main>")),
        false);
    // Captures message-box requests so the reported error can be inspected without any dialog
    // appearing.
    TMessageBoxRecorder recorder;
    TSampleForm form;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.Requests().isEmpty(); }, 5000));
    EXPECT_EQ(recorder.Requests().front().Type, TMsgDlgType::Error);
    EXPECT_EQ(recorder.Requests().front().Text, "'Semikolon' is not a valid integer value");
    // Entries before the bad one were already applied when the error was raised.
    EXPECT_EQ(form.Caption(), "Beispiel") << "translated up to the bad entry";
    // Later ticks find the owner translated and stop: no second error.
    form.SetCaption("changed");
    // After the error the owner counts as translated, so later ticks neither report again nor
    // overwrite the changed caption.
    QTest::qWait(50);
    EXPECT_EQ(recorder.Requests().size(), 1);
    EXPECT_EQ(form.Caption(), "changed");
}

// An engine that records what the notifier asks of it.
class TMockLocalizer : public TLocalizer {
public:
    MOCK_METHOD(TLObjectList*, Forms, (), (override));
    MOCK_METHOD(TLStrings&, Strings, (), (override));
    MOCK_METHOD(int, Version, (), (const, override));
    MOCK_METHOD(QString, LocaleName, (), (const, override));
    MOCK_METHOD(QString, LocaleShortName, (), (const, override));
    MOCK_METHOD(TLLocaleInfoList&, Locals, (), (override));
    MOCK_METHOD(void, SetLocaleName, (const QString&), (override));
    MOCK_METHOD(void, SetLocaleShortName, (const QString&), (override));
    MOCK_METHOD(void, SetVersion, (int), (override));
    MOCK_METHOD(void, Subscribe, (ILSubscriber*), (override));
    MOCK_METHOD(void, Unsubscribe, (ILSubscriber*), (override));
    MOCK_METHOD(void, LoadLocale, (const QString&, bool), (override));
    MOCK_METHOD(void, LocalizeForm, (QWidget*, const QString&), (override));
    MOCK_METHOD(void, LocalizeStrings, (QObject*), (override));
    MOCK_METHOD(void, FindLocals, (const QString&), (override));
    MOCK_METHOD(void, SaveForm, (QWidget*, const QString&), (override));
    MOCK_METHOD(void, SaveStrings, (QObject*, const QString&), (override));
    MOCK_METHOD(void, Notify, (), (override));
};

TEST_F(NotifierTest, TheSubscriptionLastsFromCreationToDestruction) {
    auto owned = std::make_unique<TMockLocalizer>();
    TMockLocalizer& mock = *owned;
    // The fixture takes ownership of the mock; the reference stays usable until the fixture frees
    // the instance.
    SetLocalizerInstance(std::move(owned));
    TForm form(nullptr, "Form");
    ILSubscriber* subscribed = nullptr;
    // Captures the pointer the notifier subscribes with, so the later Unsubscribe can be matched
    // against the same pointer.
    EXPECT_CALL(mock, Subscribe(_)).WillOnce([&](ILSubscriber* ASubscriber) {
        subscribed = ASubscriber;
    });
    auto* notifier = new TLocalizerNotifier(&form);
    // The constructor subscribes the notifier itself, as an ILSubscriber, to the installed engine.
    EXPECT_EQ(subscribed, static_cast<ILSubscriber*>(notifier));
    ::testing::Mock::VerifyAndClearExpectations(&mock);

    notifier->SetAdvancedName("Other");
    // A language change asks the engine to translate the owner form under the advanced name, not
    // the form's own name.
    EXPECT_CALL(mock, LocalizeForm(Eq(&form), Eq(QString("Other"))));
    notifier->LocaleChanged();
    ::testing::Mock::VerifyAndClearExpectations(&mock);

    // Destruction unsubscribes exactly the pointer that was subscribed.
    EXPECT_CALL(mock, Unsubscribe(Eq(subscribed)));
    delete notifier;
    ::testing::Mock::VerifyAndClearExpectations(&mock);
}

TEST_F(NotifierTest, ANotifierOutlivingTheEngineSkipsItsUnsubscription) {
    LoadGerman();
    auto dialog = std::make_unique<TSampleDialog>();
    QPointer<TLocalizerNotifier> notifier = dialog->Localizer;
    // The engine is freed before the dialog, so the notifier's destruction must not reach the
    // freed engine. The QPointer only confirms the notifier went away with its dialog.
    FreeLocalizerInstance();
    dialog.reset();
    EXPECT_TRUE(notifier.isNull());
    // The timer of a dialog outliving the engine does not reach for it either.
    InstallLocalizer();
    TSampleDialog other;
    // With the engine freed before the first tick, the tick still marks the dialog as handled but
    // leaves its caption untranslated.
    FreeLocalizerInstance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.Localizer->Localized(); }, 5000));
    EXPECT_EQ(other.Caption(), "Dialog");
}

} // namespace
