/*
 * Declares the abstract utility classes the library hands out and the factory that makes them.
 * Each class is a set of pure virtual operations. Callers never construct an implementation: they
 * call the static create functions of ParvelaFactory, which forward to whichever concrete factory
 * is installed at that moment and return a new object for the caller to delete. Failures surface
 * as the Exception classes of uExceptions.h, with EFileException and EFolderException for file and
 * folder operations.
 */
#pragma once
// The utility classes Parvela hands out. The program and the library compile these very
// declarations, so the order of the virtual operations (the vtable layout) is the same on
// both sides of the library boundary: never reorder, only append.
#include "intf_ParvelaLocals.h"
#include "uExceptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <span>

using TStringDynArray = QStringList;
using HKEY = std::uint32_t; // a predefined root key value, 0 for none

// The enumerators take the values 0 through 10 in the order listed, with wvUnknown as 0. These
// numbers cross the library boundary, so a new version goes at the end.
enum TWindowsVersion {
    wvUnknown,
    wv95,
    wvNT4,
    wv98,
    wvME,
    wv2000,
    wvXP,
    wv2003,
    wvVista,
    wv2008,
    wvSeven
};

// Raised by the file utilities when deleting, renaming or setting attributes fails. Load and save
// failures raise ESystemError instead.
class PARVELA_SHARED EFileException : public Exception {
    using Exception::Exception;
};
// Raised by the folder utilities when deleting, reading, renaming or setting attributes fails.
// Empty raises EFileException for a link it cannot remove.
class PARVELA_SHARED EFolderException : public Exception {
    using Exception::Exception;
};

// Every operation is const, so one instance can serve many callers, as LocalStringUtils shares it.
class PARVELA_SHARED TStringUtils {
public:
    virtual ~TStringUtils() = default;
    // Returns a copy of the unit texts, so changing the result leaves this object's texts as they
    // were.
    virtual TStringLocals Locals() const = 0;
    virtual void Add(QString& AResult, const QString& AValue, const QString& ADelimiter) const = 0;
    virtual void AddWithEmpties(QString& AResult, const QString& AValue,
                                const QString& ADelimiter) const = 0;
    virtual QString Join(const TStringDynArray& AValues, const QString& ADelimiter) const = 0;
    virtual QString JoinWithEmpties(const TStringDynArray& AValues,
                                    const QString& ADelimiter) const = 0;
    virtual TStringDynArray Split(const QString& AValue, const QString& ADelim) const = 0;
    virtual TStringDynArray Delete(const TStringDynArray& AValues, const QString& AValue) const = 0;
    virtual bool Eq(const QString& AFirst, const QString& ASecond, bool ACaseSensitive) const = 0;
    virtual bool Eq(const TStringDynArray& AFirst, const TStringDynArray& ASecond,
                    bool ACaseSensitive) const = 0;
    virtual QString SpaceCompress(const QString& Value) const = 0;
    virtual TStringDynArray DeleteEmpties(const TStringDynArray& AValues) const = 0;
    virtual QString StringOf(const QString& AValue, int ACount) const = 0;
    virtual int TotalLength(const QList<TStringDynArray>& AArrays) const = 0;
    virtual TStringDynArray Concat(const QList<TStringDynArray>& AArrays) const = 0;
    virtual std::int64_t HexToInt(const QString& HexStr) const = 0;
    virtual QString StringToHex(const QString& Value) const = 0;
    // From a string list, and from any array of strings.
    virtual TStringDynArray ToArray(const QStringList& AList) const = 0;
    virtual TStringDynArray ToArray(std::span<const QString> AValues) const = 0;
    // A new string list; the caller owns it.
    virtual QStringList ToStrings(const TStringDynArray& AValues) const = 0;
    virtual bool IsQuoted(const QString& Value) const = 0;
    virtual QString Quote(const QString& Value, bool ACheckQuoted) const = 0;
    virtual QString FormatBytes(std::int64_t ABytes) const = 0;
    virtual QString FormatBitsPerSec(std::int64_t ABitsPerSec) const = 0;
    virtual QString FormatBytesPerSec(std::int64_t ABytesPerSec) const = 0;
    virtual QString FormatMeters(std::int64_t AMeters) const = 0;
};

// Unlike the string utilities, a path utilities object keeps settings: the delimiter and whether
// paths end in one can be changed for each instance through the non-const setters.
class PARVELA_SHARED TPathUtils {
public:
    virtual ~TPathUtils() = default;
    virtual QString Delimiter() const = 0;
    virtual void SetDelimiter(const QString& AValue) = 0;
    virtual bool TailDelimiter() const = 0;
    virtual void SetTailDelimiter(bool AValue) = 0;
    virtual HKEY RegExtractRoot(const QString& ARegPath) const = 0;
    virtual QString RegRootCat(HKEY ARootKey, const QString& ARegPath) const = 0;
    virtual void RegSeparatePath(const QString& ARegPath, QString& ARoot, QString& APath) const = 0;
    virtual QString Make(const QString& ARoot, const QString& APath) const = 0;
    virtual QString AddTail(const QString& APath) const = 0;
    virtual QString RemoveTail(const QString& APath) const = 0;
};

// In the library's implementation a missing folder is not an error. Delete and Empty return
// quietly and IsEmpty reports true. Links met inside a folder are removed as links and never
// followed.
class PARVELA_SHARED TFolderUtils {
public:
    virtual ~TFolderUtils() = default;
    virtual void DeleteEmpty(const QString& AFolderName) = 0;
    virtual void Delete(const QString& AFolderName) = 0;
    virtual void Empty(const QString& AFolderName) = 0;
    virtual bool IsEmpty(const QString& AFolderName) = 0;
    virtual void SetAttributes(const QString& AFolderName, std::uint32_t AAttr) = 0;
    virtual void Force(const QString& AFolderName) = 0;
    virtual bool Exists(const QString& AFolderName) = 0;
    virtual void Rename(const QString& AOldName, const QString& ANewName) = 0;
};

// In the library's implementation, Delete on a missing name returns quietly, and a read-only file
// is deleted by first clearing its read-only attribute.
class PARVELA_SHARED TFileUtils {
public:
    virtual ~TFileUtils() = default;
    virtual void Delete(const QString& AFileName) = 0;
    virtual void SetAttributes(const QString& AFileName, std::uint32_t AAttr) = 0;
    virtual QString GetSameName(const QString& AFileName) = 0;
    virtual void Rename(const QString& AOldName, const QString& ANewName) = 0;
    virtual bool Exists(const QString& AFileName) = 0;
    virtual void Save(const QString& AFileName, const QString& AContent) = 0;
    virtual QString Load(const QString& AFileName) = 0;
};

class PARVELA_SHARED TRegistryUtils {
public:
    virtual ~TRegistryUtils() = default;
    virtual void DeleteValue(const QString& ARegPath, bool AWow64) = 0;
    virtual void DeleteKey(const QString& ARegPath, bool AWow64) = 0;
    virtual void DeleteEmptyKey(const QString& ARegPath, bool AWow64) = 0;
    virtual bool IsKeyEmpty(const QString& ARegPath, bool AWow64) = 0;
};

class PARVELA_SHARED TOptions {
public:
    virtual ~TOptions() = default;
    virtual QVariant GetOption(const QString& AOptionName, const QVariant& ADefault) = 0;
    virtual void SetOption(const QString& AOptionName, const QVariant& AValue) = 0;
    virtual void Reload() = 0;
    virtual void Save() = 0;
};

class PARVELA_SHARED TSystemUtils {
public:
    virtual ~TSystemUtils() = default;
    virtual TWindowsVersion GetWindowsVersion() = 0;
    virtual bool IsWow64() = 0;
    virtual bool IsAdmin() = 0;
    virtual QString UserAppData() = 0;
    virtual QString UserDocs() = 0;
    virtual QString SystemPath() = 0;
    virtual QString WindowsPath() = 0;
};

// Class-level factory: the create operations forward to the installed concrete factory.
// Never instantiated by callers; a concrete factory installs one instance of itself.
class PARVELA_SHARED ParvelaFactory {
public:
    // Clears the installed factory rather than installing one. ParvelaFactoryImpl::Install hides
    // it with the version that installs the library's own factory.
    static void Install(); // installs none
    static TStringUtils* CreateStringUtils();
    static TPathUtils* CreatePathUtils();
    static TFolderUtils* CreateFolderUtils();
    static TFileUtils* CreateFileUtils();
    static TRegistryUtils* CreateRegistryUtils();
    static TOptions* CreateOptions();
    static TSystemUtils* CreateSystemUtils();

protected:
    // The destructor is protected, so no caller can delete a factory through this class. The
    // installed instance lives until the program ends.
    virtual ~ParvelaFactory() = default;
    // The Do operations build the objects. Each returns a new one, which the static create
    // functions pass on for the caller to own.
    virtual TStringUtils* DoCreateStringUtils() const = 0;
    virtual TPathUtils* DoCreatePathUtils() const = 0;
    virtual TFolderUtils* DoCreateFolderUtils() const = 0;
    virtual TFileUtils* DoCreateFileUtils() const = 0;
    virtual TRegistryUtils* DoCreateRegistryUtils() const = 0;
    virtual TOptions* DoCreateOptions() const = 0;
    virtual TSystemUtils* DoCreateSystemUtils() const = 0;

    // A non-owning pointer to the factory in use. Null means none, and every create call then
    // raises Exception.
    static const ParvelaFactory* installed_;
};
