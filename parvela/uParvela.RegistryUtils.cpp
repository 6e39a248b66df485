/*
 * Every public operation starts with Prepare, which picks the access mask, closes any key left
 * open, and splits the full path into a root, a key path, its parent and its last name. OpenKey
 * then opens the parent or the key itself for reading and writing, in the registry view derived
 * from that mask. A key that cannot be opened counts as absent, so deleting something missing does
 * nothing, while a failure of the deletion itself raises ERegistryException. The open key and the
 * mask stay in FRegAccess between calls, which is what AccessMask reports.
 */
#include "uParvela.RegistryUtils.h"

#include "os/OsError.h"
#include "os/Registry.h"

namespace parvela {

std::uint32_t RegistryAccessMask(bool AIsWow64Process, bool AWow64) {
    // Outside WOW64 the view flag is ignored and the plain mask is used.
    if (!AIsWow64Process)
        return kAccessReadWrite;
    return AWow64 ? kAccessReadWrite64 : kAccessReadWrite32;
}

} // namespace parvela

namespace {

// Maps the two view masks back to a view; any other mask, kAccessAll included, uses the default
// view.
os::RegView ViewOf(std::uint32_t AMask) {
    if (AMask == parvela::kAccessReadWrite64)
        return os::RegView::View64;
    if (AMask == parvela::kAccessReadWrite32)
        return os::RegView::View32;
    return os::RegView::Default;
}

} // namespace

// The registry accessor: root key, the key currently open and the access mask.
struct TRegistryUtilsImpl::TRegAccess {
    os::RegRoot root = os::RegRoot::CurrentUser;
    std::unique_ptr<os::RegistryKey> key;
    std::uint32_t access = parvela::kAccessAll;
};

TRegistryUtilsImpl::TRegistryUtilsImpl()
    : FRegAccess(std::make_unique<TRegAccess>()), FPaths(ParvelaFactory::CreatePathUtils()),
      FSystem(ParvelaFactory::CreateSystemUtils()) {}

TRegistryUtilsImpl::~TRegistryUtilsImpl() = default;

std::uint32_t TRegistryUtilsImpl::AccessMask() const {
    return FRegAccess->access;
}

TRegistryUtilsImpl::TSubject TRegistryUtilsImpl::Prepare(const QString& ARegPath, bool AWow64) {
    // The mask is recorded even when the path is rejected below.
    FRegAccess->access = parvela::RegistryAccessMask(FSystem->IsWow64(), AWow64);
    FRegAccess->key.reset();

    QString rootName;
    QString keyPath;
    FPaths->RegSeparatePath(ARegPath, rootName, keyPath);
    // RegSeparatePath leaves rootName empty for an unknown root, so this yields 0 and throws.
    const HKEY root = FPaths->RegExtractRoot(rootName);
    if (root == 0)
        throw ERegistryException(
            QStringLiteral("Root key not specified in the path %1").arg(ARegPath));
    FRegAccess->root = static_cast<os::RegRoot>(root);

    TSubject subject;
    subject.path = keyPath.toStdString();
    // Example: "HKEY_CURRENT_USER\Software\A\B" gives path "Software\A\B", parent "Software\A" and
    // name "B"; with no backslash, slash is -1, the parent is the root key and the name is the
    // whole key path.
    const qsizetype slash = keyPath.lastIndexOf(u'\\');
    subject.parent = slash < 0 ? std::string() : keyPath.left(slash).toStdString();
    subject.name = keyPath.mid(slash + 1).toStdString();
    return subject;
}

// Opens a key for reading and writing without creating it. Keys that are missing or that
// cannot be opened with that access count as absent.
bool TRegistryUtilsImpl::OpenKey(const std::string& APath) {
    // Dropped first so that a failed open leaves no key from an earlier call behind.
    FRegAccess->key.reset();
    try {
        FRegAccess->key = os::SystemRegistry().Open(
            FRegAccess->root, APath, os::RegAccess::ReadWrite, ViewOf(FRegAccess->access));
    } catch (const os::Error&) {
        FRegAccess->key.reset();
    }
    return FRegAccess->key != nullptr;
}

void TRegistryUtilsImpl::DeleteValue(const QString& ARegPath, bool AWow64) {
    const TSubject subject = Prepare(ARegPath, AWow64);
    // A missing parent key or a missing value returns quietly; only a value that exists but cannot
    // be deleted throws.
    if (!OpenKey(subject.parent))
        return;
    bool deleted = false;
    try {
        if (!FRegAccess->key->ValueExists(subject.name))
            return;
        deleted = FRegAccess->key->DeleteValue(subject.name);
    } catch (const os::Error&) {
        deleted = false;
    }
    if (!deleted)
        throw ERegistryException(QStringLiteral("Cannot delete value %1").arg(ARegPath));
}

void TRegistryUtilsImpl::DeleteKey(const QString& ARegPath, bool AWow64) {
    const TSubject subject = Prepare(ARegPath, AWow64);
    if (!OpenKey(subject.parent))
        return;
    bool deleted = false;
    try {
        // An empty name means the path named only a root key, which is never deleted; the tree is
        // removed by its full path from the root, not through the opened parent.
        if (subject.name.empty() || !FRegAccess->key->HasSubKey(subject.name))
            return;
        deleted = os::SystemRegistry().DeleteTree(FRegAccess->root, subject.path,
                                                  ViewOf(FRegAccess->access));
    } catch (const os::Error&) {
        deleted = false;
    }
    if (!deleted)
        throw ERegistryException(QStringLiteral("Cannot delete key %1").arg(ARegPath));
}

void TRegistryUtilsImpl::DeleteEmptyKey(const QString& ARegPath, bool AWow64) {
    // IsKeyEmpty answers false for a missing key, so nothing is deleted then; DeleteKey prepares
    // and opens the path again on its own.
    if (IsKeyEmpty(ARegPath, AWow64))
        DeleteKey(ARegPath, AWow64);
}

bool TRegistryUtilsImpl::IsKeyEmpty(const QString& ARegPath, bool AWow64) {
    const TSubject subject = Prepare(ARegPath, AWow64);
    // A key that cannot be opened reads as not empty rather than raising an error; only a failure
    // to count its subkeys or values throws.
    if (!OpenKey(subject.path))
        return false;
    try {
        return FRegAccess->key->SubKeyCount() == 0 && FRegAccess->key->ValueCount() == 0;
    } catch (const os::Error&) {
        throw ERegistryException(
            QStringLiteral("Cannot retrieve an information from the key %1").arg(ARegPath));
    }
}
