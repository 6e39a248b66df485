/*
 * TPathUtilsImpl joins folders and names with its delimiter, which starts as the operating
 * system's path delimiter and can be replaced by SetDelimiter, and converts between registry root
 * key names and the parvela HKEY constants in both directions through the kRootNames table.
 * Case-insensitive comparison and appending go through the owned TStringUtils object.
 */
#include "uParvela.PathUtils.h"

#include "os/System.h"
#include "uParvela.StringUtils.h"

#include <array>

namespace {

struct TRootName {
    HKEY key;
    QStringView name;
};

// Names are compared with ASCII-only case folding, so "hkey_users" matches but an abbreviation
// does not.
constexpr std::array<TRootName, 7> kRootNames = {{
    {parvela::kClassesRoot, u"HKEY_CLASSES_ROOT"},
    {parvela::kCurrentUser, u"HKEY_CURRENT_USER"},
    {parvela::kLocalMachine, u"HKEY_LOCAL_MACHINE"},
    {parvela::kUsers, u"HKEY_USERS"},
    {parvela::kPerformanceData, u"HKEY_PERFORMANCE_DATA"},
    {parvela::kCurrentConfig, u"HKEY_CURRENT_CONFIG"},
    {parvela::kDynData, u"HKEY_DYN_DATA"},
}};

constexpr QChar kRegDelimiter = u'\\';

} // namespace

TPathUtilsImpl::TPathUtilsImpl(std::unique_ptr<TStringUtils> AStrings)
    : FStr(std::move(AStrings)), FDelim(QChar::fromLatin1(os::PathDelimiter())) {
    if (!FStr)
        throw EArgumentError(QStringLiteral("Path utilities need a string utilities object"));
}

TPathUtilsImpl::~TPathUtilsImpl() = default;

QString TPathUtilsImpl::Delimiter() const {
    return FDelim;
}

void TPathUtilsImpl::SetDelimiter(const QString& AValue) {
    FDelim = AValue;
}

bool TPathUtilsImpl::TailDelimiter() const {
    return FTail;
}

void TPathUtilsImpl::SetTailDelimiter(bool AValue) {
    FTail = AValue;
}

HKEY TPathUtilsImpl::RegExtractRoot(const QString& ARegPath) const {
    // The root is the text before the first backslash, or the whole string when there is none; an
    // unknown root gives 0.
    const qsizetype slash = ARegPath.indexOf(kRegDelimiter);
    const QString root = slash < 0 ? ARegPath : ARegPath.left(slash);
    for (const TRootName& entry : kRootNames) {
        if (FStr->Eq(root, entry.name.toString(), false))
            return entry.key;
    }
    return 0;
}

QString TPathUtilsImpl::RegRootCat(HKEY ARootKey, const QString& ARegPath) const {
    for (const TRootName& entry : kRootNames) {
        // An unknown key returns ARegPath unchanged, with no delimiter; an empty ARegPath still
        // gets a backslash after the root name.
        if (entry.key == ARootKey)
            return entry.name.toString() + kRegDelimiter + ARegPath;
    }
    return ARegPath;
}

void TPathUtilsImpl::RegSeparatePath(const QString& ARegPath, QString& ARoot,
                                     QString& APath) const {
    // Needed because ARoot and APath are cleared next and may refer to ARegPath itself.
    const QString path = ARegPath; // the outputs may be the very string given
    ARoot.clear();
    APath.clear();
    // With no recognised root the whole input becomes the path and the root stays empty.
    if (RegExtractRoot(path) == 0) {
        APath = path;
        return;
    }
    const qsizetype slash = path.indexOf(kRegDelimiter);
    if (slash < 0) {
        ARoot = path;
    } else {
        ARoot = path.left(slash);
        APath = path.mid(slash + 1);
    }
}

QString TPathUtilsImpl::Make(const QString& ARoot, const QString& APath) const {
    // APath is appended as given, untrimmed. Example with delimiter "/": Make("dir ", "a") gives
    // "dir/a", and an empty root gives just "a" because AddTail leaves an empty string empty.
    const QString root = parvela::TrimControlRight(ARoot);
    if (APath.isEmpty())
        return root;
    QString result = AddTail(root);
    FStr->Add(result, APath, QString());
    return result;
}

QString TPathUtilsImpl::AddTail(const QString& APath) const {
    const QString path = parvela::TrimControl(APath);
    // An empty path stays empty instead of becoming a lone delimiter.
    if (!path.isEmpty() && QString(path.back()) != FDelim)
        return path + FDelim;
    return path;
}

QString TPathUtilsImpl::RemoveTail(const QString& APath) const {
    QString path = parvela::TrimControl(APath);
    // Only one trailing delimiter is removed: with delimiter "/", "a//" becomes "a/".
    if (!path.isEmpty() && QString(path.back()) == FDelim)
        path.chop(1);
    return path;
}
