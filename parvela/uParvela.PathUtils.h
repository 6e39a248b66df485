#pragma once
// Path utilities: a folder and a name joined by exactly one delimiter, trailing delimiters,
// and registry paths of the form root key name, backslash, key path.
#include "intf_Parvela.h"

#include <memory>

namespace parvela {
// The predefined registry root keys (named apart from the Windows macros of the same values).
inline constexpr HKEY kClassesRoot = 0x80000000u;
inline constexpr HKEY kCurrentUser = 0x80000001u;
inline constexpr HKEY kLocalMachine = 0x80000002u;
inline constexpr HKEY kUsers = 0x80000003u;
inline constexpr HKEY kPerformanceData = 0x80000004u;
inline constexpr HKEY kCurrentConfig = 0x80000005u;
inline constexpr HKEY kDynData = 0x80000006u;
} // namespace parvela

class TPathUtilsImpl : public TPathUtils {
public:
    // Owns AStrings from now on; it must not be null.
    explicit TPathUtilsImpl(std::unique_ptr<TStringUtils> AStrings);
    ~TPathUtilsImpl() override;

    QString Delimiter() const override;
    void SetDelimiter(const QString& AValue) override;
    bool TailDelimiter() const override;
    void SetTailDelimiter(bool AValue) override;
    HKEY RegExtractRoot(const QString& ARegPath) const override;
    QString RegRootCat(HKEY ARootKey, const QString& ARegPath) const override;
    void RegSeparatePath(const QString& ARegPath, QString& ARoot, QString& APath) const override;
    QString Make(const QString& ARoot, const QString& APath) const override;
    QString AddTail(const QString& APath) const override;
    QString RemoveTail(const QString& APath) const override;

private:
    std::unique_ptr<TStringUtils> FStr;
    QString FDelim;
    bool FTail = false; // kept for callers; no operation reads it
};
