// Several module managers at once: each releases the loads it made and no other.
#include "os/Module.h"
#include "uModuleManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two managers load the same library. With byName, the second also holds an extra load for an
// export found by module name. Freeing the first must keep the library loaded for the second, and
// freeing the second must unload it.
TEST(ModuleManagers, EachReleasesExactlyTheLoadsItMade) {
    const std::string library = TModuleManager::ParvelaModuleName().toStdString();
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "standard modules and an export by module name" : "standard modules");
        ASSERT_FALSE(os::IsModuleLoaded(library));
        auto first = std::make_unique<TModuleManager>();
        first->RegisterStandardModules();
        auto second = std::make_unique<TModuleManager>();
        second->RegisterStandardModules();
        if (byName)
            second->RegisterClassConstructor(ClassOf<TStringUtils>(),
                                             TModuleManager::ParvelaModuleName(), "");
        first.reset();
        ASSERT_TRUE(os::IsModuleLoaded(library)) << "freeing one manager unloaded the other's";
        std::unique_ptr<TStringUtils> strings(second->CreateObject<TStringUtils>());
        EXPECT_EQ(strings->Join({"a", "", "b"}, ","), "a,b");
        strings.reset();
        second.reset();
        EXPECT_FALSE(os::IsModuleLoaded(library)) << "a load was kept";
    }
}

// Registering the standard modules twice in one manager takes the library twice. Destroying the
// manager must release both loads.
TEST(ModuleManagers, RegisteringTheStandardModulesTwiceIsReleasedWithTheManager) {
    const std::string library = TModuleManager::ParvelaModuleName().toStdString();
    ASSERT_FALSE(os::IsModuleLoaded(library));
    {
        TModuleManager manager;
        manager.RegisterStandardModules();
        manager.RegisterStandardModules();
        std::unique_ptr<TStringUtils> strings(manager.CreateObject<TStringUtils>());
        EXPECT_EQ(strings->Join({"x", "y"}, "-"), "x-y");
    }
    EXPECT_FALSE(os::IsModuleLoaded(library));
}

} // namespace
