#pragma once
// A factory for tests: the library's own, except that string, system and file utilities are
// counted while alive and the system utilities can claim a 32-bit process on 64-bit Windows.
#include "uParvela.Factory.h"
#include "uParvela.FileUtils.h"
#include "uParvela.StringUtils.h"
#include "uParvela.SystemUtils.h"

#include <atomic>

struct LiveObjects {
    static inline std::atomic<int> strings{0};
    static inline std::atomic<int> systems{0};
    static inline std::atomic<int> files{0};
    static inline std::atomic<int> filesCreated{0};
};

class CountedStringUtils : public TStringUtilsImpl {
public:
    CountedStringUtils() { ++LiveObjects::strings; }
    ~CountedStringUtils() override { --LiveObjects::strings; }
};

class CountedSystemUtils : public TSystemUtilsImpl {
public:
    explicit CountedSystemUtils(bool AWow64) : FWow64(AWow64) { ++LiveObjects::systems; }
    ~CountedSystemUtils() override { --LiveObjects::systems; }
    bool IsWow64() override { return FWow64; }

private:
    bool FWow64;
};

class CountedFileUtils : public TFileUtilsImpl {
public:
    CountedFileUtils() {
        ++LiveObjects::files;
        ++LiveObjects::filesCreated;
    }
    ~CountedFileUtils() override { --LiveObjects::files; }
};

class TestFactory : public ParvelaFactoryImpl {
public:
    static void Install(bool AWow64) {
        static const TestFactory instance;
        FWow64 = AWow64;
        installed_ = &instance;
    }

protected:
    TStringUtils* DoCreateStringUtils() const override { return new CountedStringUtils; }
    TSystemUtils* DoCreateSystemUtils() const override { return new CountedSystemUtils(FWow64); }
    TFileUtils* DoCreateFileUtils() const override { return new CountedFileUtils; }

private:
    static inline bool FWow64 = false;
};

// Installs the test factory for one scope, then the library's own again.
class ScopedTestFactory {
public:
    explicit ScopedTestFactory(bool AWow64 = false) { TestFactory::Install(AWow64); }
    ~ScopedTestFactory() { ParvelaFactoryImpl::Install(); }
    ScopedTestFactory(const ScopedTestFactory&) = delete;
    ScopedTestFactory& operator=(const ScopedTestFactory&) = delete;
};
