/*
 * Implements the library's factory. Each Do operation returns a newly allocated implementation
 * class, and Install points ParvelaFactory at a single static instance.
 */
#include "uParvela.Factory.h"

#include "uParvela.FileUtils.h"
#include "uParvela.FolderUtils.h"
#include "uParvela.Options.h"
#include "uParvela.PathUtils.h"
#include "uParvela.RegistryUtils.h"
#include "uParvela.StringUtils.h"
#include "uParvela.SystemUtils.h"

#include <memory>

void ParvelaFactoryImpl::Install() {
    // A function-local static, built on the first Install and kept until the program exits, so
    // repeated calls install the same object.
    static const ParvelaFactoryImpl instance;
    installed_ = &instance;
}

TStringUtils* ParvelaFactoryImpl::DoCreateStringUtils() const {
    return new TStringUtilsImpl;
}

TPathUtils* ParvelaFactoryImpl::DoCreatePathUtils() const {
    // The path utilities take ownership of a string utilities object made here.
    return new TPathUtilsImpl(std::unique_ptr<TStringUtils>(DoCreateStringUtils()));
}

TFolderUtils* ParvelaFactoryImpl::DoCreateFolderUtils() const {
    return new TFolderUtilsImpl;
}

TFileUtils* ParvelaFactoryImpl::DoCreateFileUtils() const {
    return new TFileUtilsImpl;
}

TRegistryUtils* ParvelaFactoryImpl::DoCreateRegistryUtils() const {
    return new TRegistryUtilsImpl;
}

TOptions* ParvelaFactoryImpl::DoCreateOptions() const {
    return new TOptionsImpl;
}

TSystemUtils* ParvelaFactoryImpl::DoCreateSystemUtils() const {
    return new TSystemUtilsImpl;
}
