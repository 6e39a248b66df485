#pragma once
// Program-wide utility objects for the engine's tests: the system folder is a folder the test
// chooses, and paths are joined with '/'.
#include "intf_Parvela.h"
#include "uIpAddress.h"
#include "uModuleManager.h"

#include <QString>
#include <gtest/gtest.h>

// The address a test writes as dotted text; a text that is no address fails the test.
inline TIpAddress TestIp(const QString& AText) {
    const std::optional<TIpAddress> address = ParseIp(AText);
    if (!address)
        ADD_FAILURE() << "no address: " << AText.toStdString();
    return address.value_or(TIpAddress{});
}

class TestSystemUtils : public TSystemUtils {
public:
    explicit TestSystemUtils(QString systemPath) : systemPath_(std::move(systemPath)) {}
    TWindowsVersion GetWindowsVersion() override { return wvUnknown; }
    bool IsWow64() override { return false; }
    bool IsAdmin() override { return true; }
    QString UserAppData() override { return {}; }
    QString UserDocs() override { return {}; }
    QString SystemPath() override { return systemPath_; }
    QString WindowsPath() override { return {}; }

private:
    QString systemPath_;
};

class TestPathUtils : public TPathUtils {
public:
    QString Delimiter() const override { return QStringLiteral("/"); }
    void SetDelimiter(const QString&) override {}
    bool TailDelimiter() const override { return false; }
    void SetTailDelimiter(bool) override {}
    HKEY RegExtractRoot(const QString&) const override { return 0; }
    QString RegRootCat(HKEY, const QString& APath) const override { return APath; }
    void RegSeparatePath(const QString&, QString& ARoot, QString& APath) const override {
        ARoot.clear();
        APath.clear();
    }
    QString Make(const QString& ARoot, const QString& APath) const override {
        if (ARoot.endsWith(QLatin1Char('/')))
            return ARoot + APath;
        return ARoot + QLatin1Char('/') + APath;
    }
    QString AddTail(const QString& APath) const override { return APath + QLatin1Char('/'); }
    QString RemoveTail(const QString& APath) const override { return APath; }
};

// Installs the two objects for the lifetime of the scope and restores what was there.
class ScopedEngineGlobals {
public:
    explicit ScopedEngineGlobals(const QString& systemPath)
        : system_(systemPath), oldSystem_(gSystemUtils), oldPath_(gPathUtils) {
        gSystemUtils = &system_;
        gPathUtils = &path_;
    }
    ~ScopedEngineGlobals() {
        gSystemUtils = oldSystem_;
        gPathUtils = oldPath_;
    }
    ScopedEngineGlobals(const ScopedEngineGlobals&) = delete;
    ScopedEngineGlobals& operator=(const ScopedEngineGlobals&) = delete;

private:
    TestSystemUtils system_;
    TestPathUtils path_;
    TSystemUtils* oldSystem_;
    TPathUtils* oldPath_;
};
