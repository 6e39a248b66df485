// Installs the library's factories in the test program, as loading the library does.
#include "uParvela.Factory.h"
#include "uTaskman.Factory.h"

#include <gtest/gtest.h>

namespace {

class InstallFactoriesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ParvelaFactoryImpl::Install();
        TaskmanFactoryImpl::Install();
    }
};

const ::testing::Environment* const kInstallFactories =
    ::testing::AddGlobalTestEnvironment(new InstallFactoriesEnvironment);

} // namespace
