/*
 * Loads shared libraries at run time, binds their parameterless exports as constructors keyed by
 * class identity, and creates objects through them. Registering loads the library, resolved
 * through the path configuration, looks up the export and stores a closure under the TClassRef's
 * type_index; CreateObject later calls that closure. Each load is recorded so that the destructor
 * can unload them in reverse order after the closures are dropped. ModuleManagerStartup builds the
 * manager and the program-wide utility objects, and ModuleManagerShutdown frees them before the
 * manager.
 */
#include "uModuleManager.h"

#include "os/Module.h"
#include "uModulePathCollection.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

// Set by ModuleManagerStartup and reset to null by ModuleManagerShutdown.
TModuleManager* gModuleManager = nullptr;
TStringUtils* gStringUtils = nullptr;
TFolderUtils* gFolderUtils = nullptr;
TFileUtils* gFileUtils = nullptr;
TPathUtils* gPathUtils = nullptr;
TRegistryUtils* gRegistryUtils = nullptr;
TSystemUtils* gSystemUtils = nullptr;

// Demangles through the C++ ABI and falls back to the raw name when that fails. For
// "app::TOptions", lastIndexOf finds "::" at 3, so mid(4) leaves ":TOptions" and removing the
// colons gives "TOptions". A name without "::" gets index -1, so mid(0) keeps it whole.
QString ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const QString full = QString::fromLatin1(status == 0 && name ? name.get() : type.name());
    // The class's own name, as a class reports it, without its namespaces.
    return full.mid(full.lastIndexOf(QLatin1String("::")) + 1).remove(QLatin1Char(':'));
}

namespace {

const QString kProductName = QStringLiteral("Ovalith Project");

// Only a leading T is replaced: "TOptions" gives "CreateOptions", while "Options" comes back
// unchanged.
QString DefaultExportName(const QString& AClassName) {
    if (AClassName.startsWith(QLatin1Char('T')))
        return QStringLiteral("Create") + AClassName.mid(1);
    return AClassName;
}

os::ModuleHandle LoadModuleOrThrow(const QString& APath) {
    const os::ModuleLoadResult result = os::LoadModule(APath.toStdString());
    if (!result.handle)
        throw EModuleLoadError(
            QStringLiteral("An error encountered while loading module %1; error code: %2")
                .arg(APath)
                .arg(result.errorCode));
    return result.handle;
}

void* FindExportOrThrow(os::ModuleHandle AModule, const QString& AExportName) {
    void* symbol = os::FindSymbol(AModule, AExportName.toStdString());
    if (!symbol)
        throw EProcAddressError(
            QStringLiteral("Not found entry point for the function %1").arg(AExportName));
    return symbol;
}

// Binds the export with its real return type; the closure turns the T* into void*, which
// CreateObject<T> casts back.
template <class T>
TConstructor ExportConstructor(os::ModuleHandle AModule, const QString& AExportName) {
    const auto function = reinterpret_cast<T* (*)()>(FindExportOrThrow(AModule, AExportName));
    return [function]() -> void* { return function(); };
}

} // namespace

TModuleManager::TModuleManager() : FProductName(kProductName) {}

TModuleManager::~TModuleManager() {
    // The closures point into loaded code, so they are dropped before any module is unloaded;
    // modules are unloaded newest first.
    FConstructors.clear();
    for (auto it = FModules.rbegin(); it != FModules.rend(); ++it)
        os::UnloadModule(*it);
}

void* TModuleManager::LoadModule(const QString& APath) {
    // Reserving first means push_back cannot throw after a successful load, which would leave a
    // load that nothing unloads.
    FModules.reserve(FModules.size() + 1); // a load is never made that cannot be kept
    const os::ModuleHandle module = LoadModuleOrThrow(APath);
    FModules.push_back(module);
    return module;
}

QString TModuleManager::ParvelaModuleName() {
    return QStringLiteral(PARVELA_MODULE_NAME);
}

void TModuleManager::RegisterClassConstructor(const TClassRef& AClass, TConstructor AConstructor) {
    // QHash::insert replaces, so registering a class again keeps only the latest constructor.
    FConstructors.insert(AClass.type, {AClass.name, std::move(AConstructor)});
}

void TModuleManager::RegisterClassConstructor(const TClassRef& AClass, const QString& AModuleName,
                                              const QString& AConstructorName) {
    // The path configuration is read afresh on each call, and each call adds a load that lasts
    // until the manager is destroyed.
    const QString path = TModulePathCollectionXML(FProductName).GetModulePath(AModuleName);
    const os::ModuleHandle module = LoadModule(path);
    const QString exportName =
        AConstructorName.isEmpty() ? DefaultExportName(AClass.name) : AConstructorName;
    // The export's class is known here only by its key: bind it untyped.
    const auto function = reinterpret_cast<void* (*)()>(FindExportOrThrow(module, exportName));
    RegisterClassConstructor(AClass, [function]() { return function(); });
}

void TModuleManager::RegisterStandardModules() {
    const QString path = TModulePathCollectionXML(FProductName).GetModulePath(ParvelaModuleName());
    const os::ModuleHandle module = LoadModule(path);

    RegisterClassConstructor(ClassOf<TStringUtils>(),
                             ExportConstructor<TStringUtils>(module, "CreateStringUtils"));
    RegisterClassConstructor(ClassOf<TFolderUtils>(),
                             ExportConstructor<TFolderUtils>(module, "CreateFolderUtils"));
    RegisterClassConstructor(ClassOf<TPathUtils>(),
                             ExportConstructor<TPathUtils>(module, "CreatePathUtils"));
    RegisterClassConstructor(ClassOf<TFileUtils>(),
                             ExportConstructor<TFileUtils>(module, "CreateFileUtils"));
    RegisterClassConstructor(ClassOf<TRegistryUtils>(),
                             ExportConstructor<TRegistryUtils>(module, "CreateRegistryUtils"));
    RegisterClassConstructor(ClassOf<TOptions>(),
                             ExportConstructor<TOptions>(module, "CreateOptions"));
    RegisterClassConstructor(ClassOf<TSystemUtils>(),
                             ExportConstructor<TSystemUtils>(module, "CreateSystemUtils"));
    RegisterClassConstructor(ClassOf<TTaskManager>(),
                             ExportConstructor<TTaskManager>(module, "CreateTaskManager"));
}

void* TModuleManager::CreateObject(const TClassRef& AClass) const {
    const auto found = FConstructors.constFind(AClass.type);
    // An unregistered class throws EArgumentError naming it; otherwise the stored export runs on
    // every call.
    if (found == FConstructors.cend())
        throw EArgumentError(QStringLiteral("Class not found: %1").arg(AClass.name));
    return found->second();
}

namespace {

// Setting the pointer to null makes a second shutdown, or one after a partial startup, delete
// nothing.
template <class T> void Release(T*& AObject) {
    delete AObject;
    AObject = nullptr;
}

} // namespace

void ModuleManagerStartup() {
    gModuleManager = new TModuleManager;
    try {
        gModuleManager->RegisterStandardModules();
        // TOptions and TTaskManager are registered above but not created here.
        gStringUtils = gModuleManager->CreateObject<TStringUtils>();
        gFolderUtils = gModuleManager->CreateObject<TFolderUtils>();
        gFileUtils = gModuleManager->CreateObject<TFileUtils>();
        gPathUtils = gModuleManager->CreateObject<TPathUtils>();
        gRegistryUtils = gModuleManager->CreateObject<TRegistryUtils>();
        gSystemUtils = gModuleManager->CreateObject<TSystemUtils>();
    } catch (...) {
        // Whatever was created runs code of the library: release it before the library.
        ModuleManagerShutdown();
        throw;
    }
}

void ModuleManagerShutdown() {
    Release(gStringUtils);
    Release(gFolderUtils);
    Release(gFileUtils);
    Release(gPathUtils);
    Release(gRegistryUtils);
    Release(gSystemUtils);
    // The manager goes last because its destructor unloads the library the objects came from.
    Release(gModuleManager);
}
