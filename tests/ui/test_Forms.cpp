// Form events, the close action, data modules, and the application's main form and message loop.
#include "QtPrinters.h"
#include "TestApp.h"
#include "uComponentLayer.h"
#include "uIpProfiles.h"

#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class FormsTest : public ::testing::Test {
protected:
    // TestApp() returns the shared application, as the loop test below shows. Calling it once here
    // makes sure that application is built before the first form of the suite.
    static void SetUpTestSuite() { TestApp(); }
};

TEST_F(FormsTest, OnCreateIsRaisedOnceWhenTheFormIsBuilt) {
    // Both paths run. In one, Loaded() is called directly before the event loop gets a turn. In
    // the other, only the event loop finishes loading. Either way OnCreate must fire exactly once
    // and only after IsLoading() turns false.
    for (bool marksItself : {true, false}) {
        SCOPED_TRACE(marksItself ? "Loaded() by the constructor" : "loaded by the event loop");
        TForm form(nullptr, "Created");
        int created = 0;
        form.OnCreate = [&](TObject* ASender) {
            EXPECT_EQ(ASender, &form);
            EXPECT_FALSE(form.IsLoading()) << "raised once the form is built";
            ++created;
        };
        if (marksItself)
            form.Loaded();
        // Lets any queued loading step run, so the count also covers what the event loop does on
        // its own.
        QCoreApplication::processEvents();
        form.Loaded(); // a later Loaded (for components added since) does not raise it again
        EXPECT_EQ(created, 1);
    }
}

TEST_F(FormsTest, OnShowIsRaisedEachTimeTheFormIsShown) {
    TForm form(nullptr, "Shown");
    int shown = 0;
    form.OnShow = [&](TObject* ASender) {
        EXPECT_EQ(ASender, &form);
        ++shown;
    };
    // Shown, hidden and shown again: two shows give a count of 2, so OnShow repeats, unlike
    // OnCreate.
    form.show();
    form.hide();
    form.show();
    EXPECT_EQ(shown, 2);
}

TEST_F(FormsTest, OnActivateIsRaisedWhenTheFormBecomesActive) {
    TForm first(nullptr, "First");
    TForm second(nullptr, "Second");
    QStringList activated;
    for (TForm* form : {&first, &second})
        form->OnActivate = [&](TObject* ASender) {
            activated << dynamic_cast<TForm*>(ASender)->objectName();
        };
    // Activates first, second and then first again. The revisit must be counted too, so the
    // recorded order is First, Second, First.
    for (TForm* form : {&first, &second, &first}) {
        form->show();
        form->activateWindow();
        // Waits until the window system reports the form active. If it never does, the test stops,
        // because the expected order would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    EXPECT_EQ(activated, QStringList({"First", "Second", "First"}));
}

TEST_F(FormsTest, TheCloseActionDecidesWhatClosingDoes) {
    struct Case {
        const char* Name;
        bool SetsAction;
        TCloseAction Action;
        bool Closed; // what QWidget::close() answers
        bool Visible;
        bool Minimized;
        bool Freed;
    };
    // Each row gives whether OnClose changes the action and to what, then what close() returns and
    // whether the form is left visible, minimized or deleted. For example, caMinimize makes
    // close() answer false and leaves the form visible and minimized.
    const Case cases[] = {
        {"no handler", false, TCloseAction::caHide, true, false, false, false},
        {"caHide", true, TCloseAction::caHide, true, false, false, false},
        {"caNone", true, TCloseAction::caNone, false, true, false, false},
        {"caMinimize", true, TCloseAction::caMinimize, false, true, true, false},
        {"caFree", true, TCloseAction::caFree, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A QPointer lets the later check see whether caFree deleted the form.
        QPointer<TForm> form = new TForm(nullptr, "Closing");
        // Starts at caNone, so the later check proves the handler was handed caHide and not this
        // initial value.
        TCloseAction offered = TCloseAction::caNone;
        if (c.SetsAction)
            form->OnClose = [&](TObject* ASender, TCloseAction& AAction) {
                EXPECT_EQ(ASender, form.data());
                offered = AAction;
                AAction = c.Action;
            };
        form->show();
        EXPECT_EQ(form->close(), c.Closed);
        if (c.SetsAction) {
            EXPECT_EQ(offered, TCloseAction::caHide) << "the action a handler starts from";
        }
        EXPECT_EQ(form->isVisible(), c.Visible);
        EXPECT_EQ(form->isMinimized(), c.Minimized);
        // Delivers pending deleteLater requests. For caFree the form is gone after this and the
        // QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form.isNull(), c.Freed);
        // Deletes the forms that survived. For caFree data() is null, and deleting null does
        // nothing.
        delete form.data();
    }
}

TEST_F(FormsTest, ADataModuleOwnsItsImageListsAndIsBuiltLikeAForm) {
    TDataModule module(nullptr, "dmImages");
    auto* small = new TImageList(&module, "ilSmall");
    auto* large = new TImageList(&module, "ilLarge", 32, 32);
    int created = 0;
    module.OnCreate = [&](TObject* ASender) {
        EXPECT_EQ(ASender, &module);
        ++created;
    };
    // Loaded() raises OnCreate on a data module just as on a form.
    module.Loaded();
    EXPECT_EQ(created, 1);
    // The module lists the image lists it owns in creation order.
    EXPECT_EQ(module.Components(), QList<QObject*>({small, large}));
    EXPECT_EQ(OwnerOf(large), &module);
    EXPECT_FALSE(large->IsLoading());
    // A data module is not a window control, though it is built like a form.
    EXPECT_FALSE(IsWindowControl(&module));
}

TEST_F(FormsTest, OneHandlerServesTheModelAndTheComponents) {
    TIpAdapters adapters;
    TForm form(nullptr, "Form");
    auto* button = new TButton(&form, "buRefresh", "Refresh");
    QList<TObject*> senders;
    // One TNotifyEvent serves both the model's after-refresh event and a button click. The sender
    // list records which object raised each call, in order.
    const TNotifyEvent handler = [&](TObject* ASender) { senders << ASender; };
    adapters.SetAfterRefresh(handler);
    button->OnClick = handler;
    adapters.Refresh();
    button->click();
    EXPECT_EQ(senders, QList<TObject*>({&adapters, button}));
}

TEST_F(FormsTest, BringToFrontRestoresShowsAndActivatesAForm) {
    TForm form(nullptr, "Back");
    form.showMinimized();
    // The form ends up both minimized and hidden. BringToFront has to undo both and make the form
    // active.
    form.hide();
    Application()->BringToFront(&form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

// The whole life of a program that starts in the notification area: the main form is not
// shown, a kept close does not end the program; bringing the main form up shows it, and
// closing it ends the message loop for good.
TEST_F(FormsTest, TheProgramRunsUntilItsMainFormClosesOrItIsTerminated) {
    TApplication& application = TestApp();
    TForm main(nullptr, "Main");
    TCloseAction action = TCloseAction::caNone;
    main.OnClose = [&](TObject*, TCloseAction& AAction) { AAction = action; };
    application.SetMainForm(&main);
    // The main form starts unshown, so the first step records "main hidden".
    application.SetShowMainForm(false);
    QStringList steps;
    // The first timer fires only once Run() has started the message loop.
    QTimer::singleShot(0, [&] {
        steps << (main.isVisible() ? "main shown" : "main hidden");
        main.close(); // kept by caNone
        // Queued: runs only if the loop goes on after the closes above.
        QTimer::singleShot(0, [&] {
            // "running" shows that closing the main form with caNone did not end the loop.
            steps << (application.Terminated() ? "ended" : "running");
            application.BringToFront(&main);
            // "brought up" needs the form visible and ShowMainForm() true, so BringToFront also
            // turns showing the main form back on.
            steps << (main.isVisible() && application.ShowMainForm() ? "brought up" : "hidden");
            action = TCloseAction::caHide;
            // With caHide, closing the main form ends the loop and Run() returns.
            main.close();
        });
    });
    QTimer guard; // a loop that does not end fails the test instead of hanging it
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { application.exit(1); });
    guard.start(10000);
    // Run() returns 0 when the main form closes. The guard's exit(1) would make it 1.
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(steps, QStringList({"main hidden", "running", "brought up"}));
    EXPECT_TRUE(application.Terminated());
    // A second Run() returns 0 at once because the program is already terminated.
    EXPECT_EQ(application.Run(), 0) << "a terminated program does not run again";
    // Cleared so that later tests do not see a main form that points at this local, which is about
    // to be destroyed.
    application.SetMainForm(nullptr);
}

} // namespace
