#include "uStartup.h"

#include "Localizer.Localizer.h"
#include "fMain.h"
#include "iIpApp.Impl.h"
#include "uAccessibleFactory.h"
#include "uAutoLoad.h"
#include "uBrenvo.Images.h"
#include "uBrenvo.Strings.h"
#include "uCommandLineRun.h"
#include "uLocalizerUtils.h"
#include "uModuleManager.h"
#include "uQtTranslation.h"
#include "uSettings.h"
#include "uSingleInstance.h"
#include "uTermination.h"

#include "os/Elevation.h"

#include <QTimer>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <thread>

namespace {

// Start-up step 7: the saved language; any failure leaves the built-in texts.
void ApplySavedLanguage() {
    const QString lang = IpSettings()->Lang();
    if (lang.isEmpty())
        return;
    try {
        UseLanguage(lang);
    } catch (...) {
    }
}

// Once the window exists: a settings file that could not be read is announced once.
void AnnounceDamagedSettings() {
    TIpSettings* settings = IpSettings();
    const QString message = DamagedSettingsMessage(
        settings->FileName(), settings->DamagedFileName(), settings->LoadError());
    if (!message.isEmpty())
        QTimer::singleShot(
            0, [message] { MessageDlg(message, TMsgDlgType::Warning, QMessageBox::Ok); });
}

void Terminate() {
    if (TApplication* application = Application())
        application->Terminate();
}

void ReportToConsole(const QString& AText) {
    std::fprintf(stderr, "Zentrio: %s\n", qPrintable(AText));
}

} // namespace

int RunZentrio(int argc, char** argv) {
    TApplication application(argc, argv);
    // The font configuration is the longest part of the first text the window measures, and
    // the next steps need no fonts: fontconfig (thread-safe) reads it on a thread of its own
    // meanwhile, and the window is built once it is done.
    std::jthread fontConfiguration([] { FcInit(); });
    application.setApplicationName(QStringLiteral("Zentrio"));
    application.setWindowIcon(ZentrioIcon());
    InstallAccessibleFactory();

    SetMessageBoxTitles([](TMsgDlgType AType) {
        switch (AType) {
        case TMsgDlgType::Warning:
            return BrenvoStrings().WarningTitle();
        case TMsgDlgType::Error:
            return BrenvoStrings().ErrorTitle();
        case TMsgDlgType::Confirmation:
            return BrenvoStrings().ConfirmTitle();
        case TMsgDlgType::Information:
            break;
        }
        return BrenvoStrings().InformationTitle();
    });

    TSingleInstance instance;
    if (!instance.Claim())
        return 0; // the running instance has been asked to come to the front
    TTermination termination(Terminate);

    std::unique_ptr<TMain> main;
    std::unique_ptr<TdmImages> images;
    IIpProfilesOwner profilesOwner;
    int exitCode = 0;
    try {
        // 1. Modules: the shared utilities, the settings document, the application object.
        ModuleManagerStartup();
        InitializeIpSettings();
        // A damaged file: the newest good backup is offered before anything reads the settings.
        const bool announced = OfferSettingsBackup();
        TIpSettings& settings = *IpSettings();
        WriteSettingsFileOnEveryChange(settings);
        TAppServices services{&settings, {}};
        if (os::CanRestartElevated())
            services.RestartElevated = [&instance] {
                instance.Release(); // the successor must find the claim free
                os::RestartElevated(QCoreApplication::applicationFilePath().toStdString());
                Terminate(); // whatever the prompt answers, this instance ends
            };
        CreateIpApp(services);
        // 2. The localizer scans the "Lang" folder beside the program.
        CreateLocalizerInstance();
        // 3. and 4. The windows: the main window, then the image module of its rows. What the
        // first window does not show is built on first use: the Preferences page when its tab
        // is chosen, the About dialog when it is opened.
        fontConfiguration.join();
        main = std::make_unique<TMain>(settings);
        application.SetMainForm(main.get());
        images = std::make_unique<TdmImages>();
        // 5. "minimized": only the tray icon, or a minimized window while there is no tray.
        if (HasMinimizedSwitch(application.arguments().mid(1))) {
            main->StartTrayRetry();
            if (!main->HasTray())
                main->showMinimized();
            application.SetShowMainForm(false);
        } else {
            // Asking the desktop for its notification area may take a while: the window first.
            QTimer::singleShot(0, main.get(), &TMain::StartTrayRetry);
        }
        // 6. The Profiles page gets its controller.
        profilesOwner = IpApp()->RunProfiles(*main->IpProfilesFrame());
        // 7. The saved language.
        ApplySavedLanguage();
        if (!announced)
            AnnounceDamagedSettings();
        instance.OnActivateRequest = [&main] {
            if (main)
                main->BringUp();
        };
        // Commands of the command line, carried out here so the window shows them at once.
        instance.OnCommand = [&profilesOwner](const QByteArray& APayload) {
            return AnswerCommand(APayload, [&profilesOwner] {
                if (profilesOwner && profilesOwner->View())
                    profilesOwner->View()->FillProfiles();
            });
        };
        // 8. The message loop.
        exitCode = application.Run();
    } catch (...) {
        ShowException(std::current_exception());
        exitCode = 1;
    }
    instance.StopListening();

    // Shut-down: the localizer first, then the modules in reverse order, the windows last.
    FreeLocalizerInstance();
    profilesOwner.reset();
    FreeIpApp();
    FreeLocalsMenu();
    FinalizeAutoLoad();
    try {
        FinalizeIpSettings();
    } catch (const Exception& error) {
        // No box here: the program may be ending with the session.
        ReportToConsole(error.Message());
        exitCode = exitCode ? exitCode : 1;
    }
    ModuleManagerShutdown();
    FreeBrenvoStrings();
    application.SetMainForm(nullptr);
    images.reset();
    main.reset();
    instance.Release();
    return exitCode;
}
