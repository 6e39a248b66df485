// lngtemplate OUTPUT.lng: writes a language template holding every form of the program and
// the program's strings, for translators.
#include "Localizer.Localizer.h"
#include "uApplication.h"
#include "uBrenvo.Strings.h"
#include "uLngTemplate.h"
#include "uLocalGlobals.h"

#include <QTextStream>

namespace {

// The program's forms, each built as at start-up. Every form or frame that carries a
// translation notifier belongs here.
QList<TFormFactory> ProgramForms() {
    return {};
}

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
    CreateLocalizerInstance();
    try {
        WriteLanguageTemplate(*LocalizerInstance(), arguments[1], ProgramForms(), &BrenvoStrings());
    } catch (const Exception& error) {
        err << error.Message() << '\n';
        result = 1;
    }
    FreeLocalizerInstance();
    FreeBrenvoStrings();
    ReleaseLocalGlobals();
    return result;
}
