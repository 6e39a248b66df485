// The registry store's text form: whatever it reads it writes so that it reads back the same.
#include "os/OsError.h"
#include "os/linux/RegistryFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Aborts so that libFuzzer keeps the input; this target includes only the store's headers, not the
// Qt support header.
void Check(bool ACondition, const char* AWhat) {
    if (!ACondition) {
        std::fprintf(stderr, "broken promise: %s\n", AWhat);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string text(reinterpret_cast<const char*>(AData), ASize);
    std::unique_ptr<os::RegistryNode> root;
    try {
        root = os::ParseRegistryStore("HKEY_CURRENT_USER", text);
    } catch (const os::Error&) {
        return 0; // damaged: kept aside
    }
    // The input may be laid out in more than one way, so the input itself is not compared; only
    // the formatter's own output must be stable.
    const std::string written = os::FormatRegistryStore("HKEY_CURRENT_USER", *root);
    std::unique_ptr<os::RegistryNode> reread;
    try {
        reread = os::ParseRegistryStore("HKEY_CURRENT_USER", written);
    } catch (const os::Error&) {
        Check(false, "the written store reads back");
    }
    // Formatting the reread tree must give exactly the text that was parsed, byte for byte.
    Check(os::FormatRegistryStore("HKEY_CURRENT_USER", *reread) == written,
          "the store reads back the same");
    return 0;
}
