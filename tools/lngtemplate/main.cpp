// lngtemplate OUTPUT.lng: writes a language template holding every form of the program and
// the program's strings, for translators.
#include "Localizer.Localizer.h"
#include "fAbout.h"
#include "fAboutZentrio.h"
#include "fIpProfileEditor.h"
#include "fMain.h"
#include "fProfileExport.h"
#include "iIpApp.Impl.h"
#include "uApplication.h"
#include "uBrenvo.Strings.h"
#include "uLngTemplate.h"
#include "uLocalGlobals.h"
#include "uModuleManager.h"
#include "uSettings.h"

#include <QTemporaryDir>
#include <QTextStream>

namespace {

template <typename TWindow> TFormFactory Make() {
    return [] { return std::unique_ptr<QWidget>(new TWindow()); };
}

// The program's forms, each built as the program builds it. Every form or frame that carries a
// translation notifier belongs here; the main window brings its pages along, the one built on
// first use too.
QList<TFormFactory> ProgramForms() {
    const TFormFactory main = [] {
        auto window = std::make_unique<TMain>(*IpSettings());
        window->PrefFrame();
        return std::unique_ptr<QWidget>(std::move(window));
    };
    return {main, Make<TIpProfileEditor>(), Make<TProfileExport>(), Make<TAboutForm>(),
            Make<TAboutZentrio>()};
}

// The windows read the settings and the application object: both are made on a private
// folder, so the user's files are never read or written.
class TToolEnvironment {
public:
    TToolEnvironment() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FHome.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.filePath(QStringLiteral("data"))));
        ModuleManagerStartup();
        InitializeIpSettings();
        IpSettings()->SetAutoSave(false);
        IpSettings()->SetAutoUpdate(false); // the main window never asks the vendor's site
        CreateIpApp({IpSettings(), {}});
        CreateLocalizerInstance();
    }
    ~TToolEnvironment() {
        FreeLocalizerInstance();
        FreeIpApp();
        FinalizeIpSettings();
        ModuleManagerShutdown();
    }

private:
    QTemporaryDir FHome;
};

} // namespace

int main(int argc, char** argv) {
    // Forms are built but never shown: no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        err << "usage: lngtemplate OUTPUT.lng\n";
        return 2;
    }
    int result = 0;
    try {
        TToolEnvironment environment;
        WriteLanguageTemplate(*LocalizerInstance(), arguments[1], ProgramForms(), &BrenvoStrings());
    } catch (const Exception& error) {
        err << error.Message() << '\n';
        result = 1;
    }
    FreeBrenvoStrings();
    ReleaseLocalGlobals();
    return result;
}
