#pragma once
// The text form of one registry store (one root key), close to the .reg files people know:
//
//   Zentrio Registry Store 1
//   [HKEY_CURRENT_USER\Software\Ovalith]
//   "Paths"=sz:"/home/me/paths.xml"
//   @=dword:0000002a
//
// Every key has its own [header], parents before children, in creation order, so that empty
// keys and the order of keys and values survive a reload. Value names and texts are quoted
// with backslash escapes; key names use %XX for '%', the path delimiter '\' and the few bytes
// that would break a line. Data types: sz, expand_sz, multi_sz ("a","b"), dword (hex),
// hex (binary bytes) and hex(N) for bytes of any other type number N (hexadecimal).
#include "os/RegistryNodes.h"

#include <memory>
#include <string>

namespace os {

extern const char* const kRegistryStoreHeader;

// The deepest a registry key can lie below its root key, as on Windows.
constexpr std::size_t kMaxRegistryKeyDepth = 512;

// Throws os::Error(EINVAL) for keys nested deeper than kMaxRegistryKeyDepth.
std::string FormatRegistryStore(const std::string& rootName, const RegistryNode& root);

// Throws os::Error(EBADMSG) naming the line when the text is not a store of rootName, keys
// nested deeper than kMaxRegistryKeyDepth included. Linear in the size of the text.
std::unique_ptr<RegistryNode> ParseRegistryStore(const std::string& rootName,
                                                 const std::string& text);

} // namespace os
