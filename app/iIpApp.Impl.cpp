#include "iIpApp.Impl.h"

#include "cIpProfileEditor.h"
#include "cIpProfiles.h"
#include "fIpProfileEditor.h"
#include "fIpProfilesFrame.h"
#include "fMain.h"
#include "iBrenvo.Impl.h"
#include "uSettings.h"

#include <memory>

namespace {

std::unique_ptr<TIpApp>& Instance() {
    static std::unique_ptr<TIpApp> instance;
    return instance;
}

} // namespace

TAppImpl::TAppImpl(os::Registry* ARegistry) : TIpAppCommonImpl(ARegistry) {
    Initialize();
}

IIpProfilesOwner TAppImpl::RunProfiles() {
    TMain* main = MainForm();
    if (!main)
        throw Exception(QStringLiteral("The main window must exist before the Profiles page "
                                       "is joined to its controller"));
    auto controller = std::make_unique<TIpProfilesC>();
    TIpProfilesFrame* frame = main->IpProfilesFrame();
    controller->SetViewLink(std::make_shared<TLink<IIpProfilesV, TIpProfilesFrame>>(frame));
    frame->SetControllerLink(std::make_shared<TLink<IIpProfilesC, TIpProfilesC>>(controller.get()));
    return std::make_shared<TOwner<IIpProfilesV, IIpProfilesC, TIpProfilesFrame, TIpProfilesC>>(
        frame, controller.release(), false, true);
}

IIpProfileEditorOwner TAppImpl::RunProfileEditor() {
    auto controller = std::make_unique<TIpProfileEditorC>();
    auto* form = new TIpProfileEditor(nullptr);
    return std::make_shared<
        TOwner<IIpProfileEditorV, IIpProfileEditorC, TIpProfileEditor, TIpProfileEditorC>>(
        form, controller.release(), true, true);
}

TBrenvoSettings* TAppImpl::GetSettings() {
    return IpSettings()->Brenvo();
}

TIpApp* IpApp() {
    return Instance().get();
}

void CreateIpApp(os::Registry* ARegistry) {
    Instance() = std::make_unique<TAppImpl>(ARegistry);
}

void FreeIpApp() {
    Instance().reset();
}
