// Creates the process's localizer as the program does and prints the languages it found, one
// "name|short name|path" line each. Built into a folder of its own, so that the "Lang"
// folder beside it belongs to its test alone.
#include "Localizer.Localizer.h"
#include "uLocalGlobals.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    // As at start-up: the localizer comes before the application object.
    CreateLocalizerInstance();
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    for (const auto& locale : LocalizerInstance()->Locals())
        out << locale->Name() << '|' << locale->ShortName() << '|' << locale->Path() << '\n';
    FreeLocalizerInstance();
    ReleaseLocalGlobals();
    return 0;
}
