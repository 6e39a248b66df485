/*
 * Keeps the program's own string and path utilities in file-level singletons. They are created
 * lazily under one mutex and freed together by ReleaseLocalGlobals.
 */
#include "uLocalGlobals.h"

#include "uParvela.PathUtils.h"
#include "uParvela.StringUtils.h"

#include <memory>
#include <mutex>

namespace {

// One lock serves both pointers, so creation and release never overlap. It guards only the
// pointers, not the calls made through the returned references.
std::mutex gLocalsLock;
std::unique_ptr<TStringUtils> gLocalStringUtils;
std::unique_ptr<TPathUtils> gLocalPathUtils;

} // namespace

TStringUtils& LocalStringUtils() {
    std::lock_guard lock(gLocalsLock);
    if (!gLocalStringUtils)
        gLocalStringUtils = std::make_unique<TStringUtilsImpl>();
    return *gLocalStringUtils;
}

TPathUtils& LocalPathUtils() {
    std::lock_guard lock(gLocalsLock);
    if (!gLocalPathUtils)
        gLocalPathUtils = std::make_unique<TPathUtilsImpl>(std::make_unique<TStringUtilsImpl>());
    return *gLocalPathUtils;
}

void ReleaseLocalGlobals() {
    std::lock_guard lock(gLocalsLock);
    gLocalPathUtils.reset();
    gLocalStringUtils.reset();
}
