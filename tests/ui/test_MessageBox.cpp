// The replaceable message box and the general error handling of the application object.
#include "QtPrinters.h"
#include "TestApp.h"
#include "uExceptions.h"
#include "uComCtrls.h"
#include "uCustomControl.h"
#include "uExtCtrls.h"
#include "uMenus.h"
#include "uMessageBox.h"
#include "uStdCtrls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    // Builds the shared application before any message box test runs.
    static void SetUpTestSuite() { TestApp(); }
};

TEST_F(MessageBoxTest, ARecorderAnswersAndRecordsEveryBox) {
    struct Case {
        TMsgDlgType Type;
        QMessageBox::StandardButtons Buttons;
        QMessageBox::StandardButton Answer;
    };
    // Each row gives a box type, its buttons and the answer the recorder returns. The confirmation
    // row answers Cancel, so the result must come from the recorder and not from a first or
    // default button.
    const Case cases[] = {
        {TMsgDlgType::Warning, QMessageBox::Ok, QMessageBox::Ok},
        {TMsgDlgType::Error, QMessageBox::Ok, QMessageBox::Ok},
        {TMsgDlgType::Confirmation, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
        {TMsgDlgType::Information, QMessageBox::Ok, QMessageBox::Ok},
    };
    TMessageBoxRecorder recorder;
    int index = 0;
    for (const Case& c : cases) {
        recorder.SetAnswer(c.Answer);
        // The index and the CR LF line break let each record be matched to its call and show that
        // the text is kept unchanged.
        const QString text = QStringLiteral("Question %1\r\nsecond line").arg(index);
        EXPECT_EQ(MessageDlg(text, c.Type, c.Buttons), c.Answer);
        // Requests accumulate, one per call: after the third call the size is 3.
        ASSERT_EQ(recorder.Requests().size(), index + 1);
        EXPECT_EQ(recorder.Requests().back().Type, c.Type);
        EXPECT_EQ(recorder.Requests().back().Text, text);
        EXPECT_EQ(recorder.Requests().back().Buttons, c.Buttons);
        ++index;
    }
}

TEST_F(MessageBoxTest, RecordersNestAndRestoreTheOuterHandler) {
    TMessageBoxRecorder outer(QMessageBox::Yes);
    {
        // While the inner recorder lives it replaces the outer one. Its destruction restores the
        // outer recorder for the next box.
        TMessageBoxRecorder inner(QMessageBox::No);
        EXPECT_EQ(
            MessageDlg("inner", TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No),
            QMessageBox::No);
        EXPECT_EQ(inner.Requests().size(), 1);
    }
    EXPECT_EQ(MessageDlg("outer", TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No),
              QMessageBox::Yes);
    // Exactly one request shows that the box raised inside the inner scope never reached the outer
    // recorder.
    ASSERT_EQ(outer.Requests().size(), 1);
    EXPECT_EQ(outer.Requests().front().Text, "outer");
}

// Throws from its event handler, as a click or key handler might.
class TThrowingObject : public QObject {
public:
    std::function<void()> Throw;
    // QCoreApplication::sendEvent calls this. A User event runs Throw inside Qt's own dispatch.
    bool event(QEvent* AEvent) override {
        if (AEvent->type() == QEvent::User)
            Throw();
        return QObject::event(AEvent);
    }
};

TEST_F(MessageBoxTest, AnExceptionEscapingAnEventHandlerIsShownInAnErrorBox) {
    struct Case {
        std::function<void()> Throw;
        QString Shown;
    };
    // Three kinds of thrown value: a library exception, a standard exception, and a plain int. The
    // int carries no message, so "Unknown error" is shown for it.
    const Case cases[] = {
        {[] { throw EConvertError("'x' is not a valid integer value"); },
         "'x' is not a valid integer value"},
        {[] { throw std::runtime_error("plain failure"); }, "plain failure"},
        {[] { throw 42; }, "Unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown.toStdString());
        TMessageBoxRecorder recorder;
        TThrowingObject object;
        object.Throw = c.Throw;
        QEvent event(QEvent::User);
        // sendEvent dispatches synchronously. When it returns, the exception must already have
        // been caught and one error box recorded.
        QCoreApplication::sendEvent(&object, &event);
        ASSERT_EQ(recorder.Requests().size(), 1);
        EXPECT_EQ(recorder.Requests().front().Type, TMsgDlgType::Error);
        EXPECT_EQ(recorder.Requests().front().Text, c.Shown);
    }
}

TEST_F(MessageBoxTest, AnExceptionFromATimerInTheEventLoopIsShownAndTheLoopGoesOn) {
    TMessageBoxRecorder recorder;
    // A zero-delay timer throws from inside the event loop and not from a direct call.
    QTimer::singleShot(0, [] { throw Exception("Unable to load locale"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.Requests().isEmpty(); }, 5000));
    EXPECT_EQ(recorder.Requests().front().Text, "Unable to load locale");
    bool later = false;
    // A second timer must still fire, which proves the loop keeps dispatching after the failure.
    QTimer::singleShot(0, [&] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
}

TEST_F(MessageBoxTest, HandleExceptionsShowsWhatEscapesAndLetsTheCallerGoOn) {
    TMessageBoxRecorder recorder;
    // HandleExceptions runs the function, shows whatever escapes it as a box, and returns
    // normally.
    EXPECT_NO_THROW(HandleExceptions([] { throw EArgumentError("bad argument"); }));
    ASSERT_EQ(recorder.Requests().size(), 1);
    EXPECT_EQ(recorder.Requests().front().Text, "bad argument");
    // A function that finishes adds no request, so the count stays at 1.
    HandleExceptions([] {});
    EXPECT_EQ(recorder.Requests().size(), 1) << "nothing to show";
}

// No exception leaves a component's handler: each is shown where it happened and the caller,
// Qt's code among them, goes on.
TEST_F(MessageBoxTest, NoExceptionLeavesAComponentsHandler) {
    // The parent of each row's component. Each component is destroyed when its lambda ends.
    QWidget form;
    struct Case {
        const char* Component;
        std::function<void(TNotifyEvent)> Trigger;
    };
    // Each row builds one component, wires the throwing handler to its event and raises that
    // event.
    const Case cases[] = {
        {"button",
         [&](TNotifyEvent AThrow) {
             TButton button(&form, "buOk", "OK");
             button.OnClick = AThrow;
             button.click();
         }},
        {"check box",
         [&](TNotifyEvent AThrow) {
             TCheckBox box(&form, "chBox", "Box");
             box.OnClick = AThrow;
             box.click();
         }},
        {"edit",
         [&](TNotifyEvent AThrow) {
             TEdit edit(&form, "edName");
             edit.OnChange = AThrow;
             // Changing the text raises OnChange.
             edit.setText("x");
         }},
        {"menu item",
         [&](TNotifyEvent AThrow) {
             TMenuItem item(&form, "miItem", "Item");
             item.OnClick = AThrow;
             item.trigger();
         }},
        {"tool button",
         [&](TNotifyEvent AThrow) {
             TToolBar bar(&form, "tbBar");
             TToolButton button(&bar, "tbButton", "Button");
             button.OnClick = AThrow;
             button.click();
         }},
        {"timer",
         [&](TNotifyEvent AThrow) {
             TTimer timer(&form, "tmTimer", 1);
             bool fired = false;
             timer.SetOnTimer([&](TObject* ASender) {
                 // Disabled first, so a 1 ms interval fires the handler only once even though the
                 // handler throws.
                 timer.SetEnabled(false);
                 fired = true;
                 AThrow(ASender);
             });
             timer.SetEnabled(true);
             // The timer fires from the event loop and not inside Trigger, so the row waits up to
             // 5 s for it.
             EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 5000));
         }},
        {"control entered",
         [&](TNotifyEvent AThrow) {
             TCustomControl control(&form, "ctl");
             control.OnMouseEnter = AThrow;
             // The enter event is sent directly, so OnMouseEnter is raised without moving a real
             // pointer.
             QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
             QCoreApplication::sendEvent(&control, &enter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Component);
        TMessageBoxRecorder recorder;
        // Every row gets the same throwing handler. EXPECT_NO_THROW checks that Trigger itself
        // returns normally.
        EXPECT_NO_THROW(c.Trigger([](TObject*) { throw Exception("handler failed"); }));
        ASSERT_EQ(recorder.Requests().size(), 1);
        EXPECT_EQ(recorder.Requests().front().Type, TMsgDlgType::Error);
        EXPECT_EQ(recorder.Requests().front().Text, "handler failed");
    }
}

// A paint opens no box while it paints: its message follows once, however often it fails.
TEST_F(MessageBoxTest, AFailingPaintIsShownOnceAfterThePaint) {
    struct TFailingControl : TCustomControl {
        using TCustomControl::TCustomControl;
        int Paints = 0;
        // Each paint counts itself and then fails.
        void Paint(QPainter&, const QRect&) override {
            ++Paints;
            throw Exception("cannot paint");
        }
    } control(nullptr, "ctl");
    control.resize(20, 20);
    TMessageBoxRecorder recorder;
    // grab() renders at once, calling Paint each time, so there are two failures.
    control.grab();
    control.grab();
    EXPECT_EQ(control.Paints, 2);
    EXPECT_TRUE(recorder.Requests().isEmpty()) << "a box opened inside a paint";
    // The message arrives later, from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.Requests().isEmpty(); }, 5000));
    // Handles anything still queued, so a second box would show up here. A size of 1 proves the
    // two failures became one message.
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.Requests().size(), 1);
    EXPECT_EQ(recorder.Requests().front().Text, "cannot paint");
}

} // namespace
