#include "uProfileSwitch.h"

#include "uBrenvo.Strings.h"
#include "uExceptions.h"
#include "uIpProfiles.h"
#include "uMessageBox.h"

#include "CommandLineTool.h"

#include <QCoreApplication>

namespace {

bool gSwitching = false;

} // namespace

bool SwitchRunning() {
    return gSwitching;
}

bool SwitchProfile(TIpProfile& AProfile) {
    if (gSwitching)
        return false;
    QString message;
    {
        gSwitching = true;
        TCommandWaitHook previous = SetCommandWaitHook(
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        struct TEnd {
            TCommandWaitHook& Previous;
            ~TEnd() {
                SetCommandWaitHook(std::move(Previous));
                gSwitching = false;
            }
        } end{previous};
        try {
            AProfile.Switch();
            return true;
        } catch (const Exception& error) {
            message = error.Message();
        } catch (const std::exception& error) {
            message = QString::fromLocal8Bit(error.what());
        }
    }
    MessageDlg(BrenvoStrings().IncorrectIPProfile() + QStringLiteral("\r\n") + message,
               TMsgDlgType::Warning, QMessageBox::Ok);
    return false;
}
