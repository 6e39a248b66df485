// Prints the network adapters as the program sees them, one per line: GUID, a tab, the name.
// The end-to-end test writes them into the settings file it prepares.
#include "uIpProfiles.Impl.h"

#include <cstdio>

int main() {
    TIpAdaptersImpl adapters;
    adapters.Refresh();
    for (int i = 0; i < adapters.Count(); ++i)
        std::printf("%s\t%s\n", qPrintable(adapters.Items(i)->GUID()),
                    qPrintable(adapters.Items(i)->Name()));
    return 0;
}
