#include "uProfileSwitch.h"

#include "uBrenvo.Strings.h"
#include "uExceptions.h"
#include "uIpProfiles.h"
#include "uMessageBox.h"

bool SwitchProfile(TIpProfile& AProfile) {
    QString message;
    try {
        AProfile.Switch();
        return true;
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    MessageDlg(BrenvoStrings().IncorrectIPProfile() + QStringLiteral("\r\n") + message,
               TMsgDlgType::Warning, QMessageBox::Ok);
    return false;
}
