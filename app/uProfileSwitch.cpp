/*
 * Runs one switch at a time under the file-level gSwitching flag and turns its failures into
 * warning text. SwitchProfileReporting installs a wait hook and a pause that keep events flowing
 * without user input, runs AProfile.Switch, and restores both through a local destructor.
 * SwitchProfile adds the message box on failure. SwitchFailureText picks the message by exception
 * type.
 */
#include "uProfileSwitch.h"

#include "uBrenvo.Strings.h"
#include "uExceptions.h"
#include "uIpProfiles.h"
#include "uMessageBox.h"
#include "uSwitchCheck.h"

#include "CommandLineTool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

bool gSwitching = false;

} // namespace

bool SwitchRunning() {
    return gSwitching;
}

QString RightsMissingText(const os::NetworkChangeRights& ARights) {
    const TBrenvoStrings& strings = BrenvoStrings();
    switch (ARights.gap) {
    case os::RightsGap::NotInstalled:
        return strings.RightsNotInstalled();
    case os::RightsGap::Refused:
        return strings.RightsRefused();
    case os::RightsGap::NoPolkit:
        return strings.RightsNoPolkit().arg(QString::fromStdString(ARights.detail));
    case os::RightsGap::NoPkexec:
        return strings.RightsNoPkexec();
    case os::RightsGap::None:
        break;
    }
    return {};
}

QString SwitchFailureText(const std::exception_ptr& AError) {
    QString message;
    try {
        // Rethrowing lets the catch clauses choose by type, most specific first; an exception of
        // any other type propagates out of this function.
        std::rethrow_exception(AError);
    } catch (const ESwitchNotTaken& error) {
        message = DescribeDifferences(error.Differences(), BrenvoStrings().SwitchDifferences());
    } catch (const EUnreadableAddress& error) {
        message = UnreadableAddressText(error.Field(), error.Text());
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    return BrenvoStrings().IncorrectIPProfile() + QStringLiteral("\r\n") + message;
}

QString SwitchProfileReporting(TIpProfile& AProfile) {
    // A nested request arriving through the event loop below returns the bare first line of the
    // warning and never switches.
    if (gSwitching)
        return BrenvoStrings().IncorrectIPProfile(); // callers ask SwitchRunning() first
    gSwitching = true;
    // While the tool runs and while the check waits for the adapter, the window paints.
    TCommandWaitHook previous = SetCommandWaitHook(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    auto previousPause = std::exchange(SwitchCheckOptions().Pause, [](int AMilliseconds) {
        QEventLoop loop;
        QTimer::singleShot(AMilliseconds, &loop, &QEventLoop::quit);
        // A nested loop for the pause lets timers and painting run while user input waits.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    });
    // TEnd restores the previous hook and pause and clears gSwitching on every exit, including an
    // exception that is not a std::exception, so later switches are not refused.
    struct TEnd {
        TCommandWaitHook& Previous;
        std::function<void(int)>& PreviousPause;
        ~TEnd() {
            SetCommandWaitHook(std::move(Previous));
            SwitchCheckOptions().Pause = std::move(PreviousPause);
            gSwitching = false;
        }
    } end{previous, previousPause};
    try {
        AProfile.Switch();
        return {};
    } catch (const std::exception&) {
        return SwitchFailureText(std::current_exception());
    }
}

bool SwitchProfile(TIpProfile& AProfile) {
    if (gSwitching)
        return false;
    const QString failure = SwitchProfileReporting(AProfile);
    if (failure.isEmpty())
        return true;
    MessageDlg(failure, TMsgDlgType::Warning, QMessageBox::Ok);
    return false;
}
