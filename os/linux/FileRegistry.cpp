/*
 * Backs each registry root key with its own store file, parsed with ParseRegistryStore and written
 * with FormatRegistryStore. Each FileBacking is handed to a NodeRegistryTree, which calls
 * LoadIfChanged to get a fresh tree only when the file's stat identity differs from what this
 * object last loaded or saved, and calls Save after changes. SystemRegistry builds one
 * process-wide registry from these stores and mounts the network view and the autostart key on
 * top.
 */
#include "os/linux/FileRegistry.h"

#include "os/Files.h"
#include "os/OsError.h"
#include "os/RegistryNodes.h"
#include "os/System.h"
#include "os/linux/AutostartRegistry.h"
#include "os/linux/NetworkView.h"
#include "os/linux/RegistryFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace os {

namespace {

// Every root gets its own file, folder/<RootKeyName>.reg.
constexpr RegRoot kRoots[] = {
    RegRoot::ClassesRoot,     RegRoot::CurrentUser,   RegRoot::LocalMachine, RegRoot::Users,
    RegRoot::PerformanceData, RegRoot::CurrentConfig, RegRoot::DynData};

// What tells one version of the store file from another. Every save writes a new file and
// renames it into place, so the inode changes along with the times.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    // A failed stat leaves exists false and all fields zero, so two missing files compare equal.
    static FileIdentity Of(const std::string& path) {
        FileIdentity identity;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return identity;
        identity.exists = true;
        identity.device = st.st_dev;
        identity.inode = st.st_ino;
        identity.size = st.st_size;
        identity.modified = st.st_mtim;
        identity.changed = st.st_ctim;
        return identity;
    }

    bool operator==(const FileIdentity& other) const {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

class FileBacking final : public RegistryBacking {
public:
    FileBacking(std::string path, RegRoot root)
        : path_(std::move(path)), rootName_(RootKeyName(root)) {}

    std::unique_ptr<RegistryNode> LoadIfChanged() override {
        const FileIdentity now = FileIdentity::Of(path_);
        // nullptr tells the caller to keep the tree it already has.
        if (loaded_ && now == seen_)
            return nullptr;
        std::string text;
        // A file that stat did not find is treated as ENOENT without trying to open it.
        const int error = now.exists ? ReadWholeFile(path_, text) : ENOENT;
        // A missing or empty file is an empty store, not an error.
        if (error == ENOENT || (error == 0 && text.empty())) {
            Loaded(now); // what was read, not what may have been written since
            return std::make_unique<RegistryNode>();
        }
        if (error)
            throw Error(error, "cannot read the registry store " + path_);
        try {
            auto root = ParseRegistryStore(rootName_, text);
            Loaded(now);
            return root;
        } catch (const Error& damage) {
            if (!KeepAside())
                throw Error(damage.Code(), "the registry store " + path_ +
                                               " is damaged and cannot be kept aside (" +
                                               damage.what() + ")");
            Loaded(FileIdentity{}); // kept aside: no file is what this copy has seen
            return std::make_unique<RegistryNode>();
        }
    }

    void Save(const RegistryNode& root) override {
        const std::string text = FormatRegistryStore(rootName_, root);
        int error = CreateFolderChain(FolderOf(path_));
        if (!error)
            error = WriteFileAtomically(path_, text);
        if (error)
            throw Error(error, "cannot write the registry store " + path_);
        // Recording the identity right after writing keeps this object from reloading its own save
        // as a change.
        Loaded(FileIdentity::Of(path_));
    }

private:
    void Loaded(const FileIdentity& identity) {
        seen_ = identity;
        loaded_ = true;
    }

    // A damaged store is never overwritten: it moves to the first free NAME.damaged[-N].
    bool KeepAside() {
        // Tries NAME.damaged, then NAME.damaged-2 up to -999. EEXIST means the name is taken,
        // since RenamePath never overwrites; any other result ends the search.
        for (int n = 1; n < 1000; ++n) {
            std::string aside = path_ + ".damaged";
            if (n > 1)
                aside += "-" + std::to_string(n);
            const int error = RenamePath(path_, aside);
            if (error != EEXIST)
                return error == 0;
        }
        return false;
    }

    std::string path_;
    std::string rootName_;
    bool loaded_ = false;
    FileIdentity seen_;
};

} // namespace

std::shared_ptr<RegistryTree> MakeFileRegistryTree(const std::string& path, RegRoot root) {
    return std::make_shared<NodeRegistryTree>(false, std::make_unique<FileBacking>(path, root));
}

std::unique_ptr<Registry> MakeFileRegistry(const std::string& folder) {
    auto registry = std::make_unique<Registry>();
    // Each store is mounted at the root's empty path.
    for (const RegRoot root : kRoots)
        registry->Mount(root, "",
                        MakeFileRegistryTree(folder + "/" + RootKeyName(root) + ".reg", root));
    return registry;
}

Registry& SystemRegistry() {
    // Never destroyed: code running at exit may still read it.
    static Registry* const registry = [] {
        Registry* made = MakeFileRegistry(ConfigFolder() + "/zentrio/registry").release();
        // Both views are mounted after the file stores, over paths inside them.
        MountNetworkView(*made); // the network connections and their TCP/IP values
        MountAutostart(*made);   // the Run key: the XDG autostart entries
        return made;
    }();
    return *registry;
}

} // namespace os
