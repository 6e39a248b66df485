/*
 * Makes and keeps the single application object and builds each page's controller on it.
 */
#include "iIpApp.Impl.h"

#include "cIpProfileEditor.h"
#include "cIpProfiles.h"
#include "fIpProfileEditor.h"
#include "fIpProfilesFrame.h"
#include "iBrenvo.Impl.h"
#include "uSettings.h"

#include <memory>

namespace {

std::unique_ptr<TIpApp>& Instance() {
    // Function-local, so it exists before any CreateIpApp call however start-up is ordered.
    static std::unique_ptr<TIpApp> instance;
    return instance;
}

} // namespace

TAppImpl::TAppImpl(TAppServices AServices, os::Registry* ARegistry)
    : TIpAppCommonImpl(ARegistry), FServices(std::move(AServices)) {
    Initialize();
}

IIpProfilesOwner TAppImpl::RunProfiles(TIpProfilesFrame& APage) {
    auto controller = std::make_unique<TIpProfilesC>(*this, FServices);
    // View and controller get links to each other; neither link owns what it points to.
    controller->SetViewLink(std::make_shared<TLink<IIpProfilesV, TIpProfilesFrame>>(&APage));
    APage.SetControllerLink(std::make_shared<TLink<IIpProfilesC, TIpProfilesC>>(controller.get()));
    return std::make_shared<TOwner<IIpProfilesV, IIpProfilesC, TIpProfilesFrame, TIpProfilesC>>(
        &APage, controller.release(), false, true);
}

IIpProfileEditorOwner TAppImpl::RunProfileEditor() {
    auto controller = std::make_unique<TIpProfileEditorC>();
    auto* form = new TIpProfileEditor(nullptr);
    // For an editor, both the form and its controller end with the owner's last reference.
    return std::make_shared<
        TOwner<IIpProfileEditorV, IIpProfileEditorC, TIpProfileEditor, TIpProfileEditorC>>(
        form, controller.release(), true, true);
}

TBrenvoSettings* TAppImpl::GetSettings() {
    return FServices.Settings->Brenvo();
}

TIpApp* IpApp() {
    return Instance().get();
}

void CreateIpApp(const TAppServices& AServices, os::Registry* ARegistry) {
    // A second call replaces the instance; the old one is destroyed only after the new one is
    // built.
    Instance() = std::make_unique<TAppImpl>(AServices, ARegistry);
}

void FreeIpApp() {
    Instance().reset();
}
