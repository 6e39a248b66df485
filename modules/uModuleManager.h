#pragma once
// Binds the program to the Parvela library at run time and owns the program-wide utility
// objects created from it.
#include "intf_Parvela.h"
#include "intf_Taskman.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

// An abstract class used as a key: its identity and its name (for messages and export names).
struct TClassRef {
    std::type_index type;
    QString name;
    bool operator==(const TClassRef& other) const { return type == other.type; }
};
QString ClassNameOf(const std::type_info& type); // "TOptions" for class TOptions
template <class T> TClassRef ClassOf() {
    return {std::type_index(typeid(T)), ClassNameOf(typeid(T))};
}

// A function without parameters returning a new object (the shape of Parvela's exports).
using TConstructor = std::function<void*()>;

class EModuleLoadError : public Exception {
    using Exception::Exception;
};
class EProcAddressError : public Exception {
    using Exception::Exception;
};

class TModuleManager {
public:
    TModuleManager();
    // Releases every load of a module this manager made, and no other: a second manager
    // keeps the modules it loaded itself.
    ~TModuleManager();
    TModuleManager(const TModuleManager&) = delete;
    TModuleManager& operator=(const TModuleManager&) = delete;

    void RegisterClassConstructor(const TClassRef& AClass, TConstructor AConstructor);
    // Loads the module (resolved through the path configuration; one more load of it, released
    // with the manager) and registers its export; an empty export name means "Create" + the
    // class name without its leading T.
    void RegisterClassConstructor(const TClassRef& AClass, const QString& AModuleName,
                                  const QString& AConstructorName);
    void RegisterStandardModules();

    void* CreateObject(const TClassRef& AClass) const;
    template <class T> T* CreateObject() const {
        return static_cast<T*>(CreateObject(ClassOf<T>()));
    }

    // The library's file name on this platform ("Parvela.dll" on Windows).
    static QString ParvelaModuleName();

private:
    // Loads the module at APath and keeps the load for the destructor to release.
    void* LoadModule(const QString& APath);

    QString FProductName;
    QHash<std::type_index, std::pair<QString, TConstructor>> FConstructors;
    std::vector<void*> FModules; // the loads this manager made, in order
};

// Program-wide objects, valid between ModuleManagerStartup and ModuleManagerShutdown.
// Read them; never free them.
extern TModuleManager* gModuleManager;
extern TStringUtils* gStringUtils;
extern TFolderUtils* gFolderUtils;
extern TFileUtils* gFileUtils;
extern TPathUtils* gPathUtils;
extern TRegistryUtils* gRegistryUtils;
extern TSystemUtils* gSystemUtils;

// Loads Parvela and creates the six objects, in order. Errors propagate.
void ModuleManagerStartup();
// Frees the six objects, then the manager, which unloads the library.
void ModuleManagerShutdown();
