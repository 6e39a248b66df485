#include "uParvela.Initializer.h"

#include "uParvela.Factory.h"
#include "uTaskman.Factory.h"

void InitializeParvelaFactories() {
    ParvelaFactoryImpl::Install();
}

void RunParvelaMainBlock() {
    TaskmanFactoryImpl::Install();
}

namespace {

// Runs when the loader maps the library, in this fixed order.
__attribute__((constructor)) void LoadParvela() {
    InitializeParvelaFactories();
    RunParvelaMainBlock();
}

} // namespace
