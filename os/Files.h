#pragma once
// Files and folders with the operating system's error codes. Attributes use the Windows
// flag values; on POSIX read-only maps to the write permission bits.
#include <cstdint>
#include <string>
#include <vector>

namespace os {

enum FileAttribute : std::uint32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSystem = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faNormal = 0x80,
};

constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFFu;

struct DirEntry {
    std::string name;
    std::uint32_t attributes = 0;
};

// Each returns 0 on success or the system's error code.
int GetAttributes(const std::string& path, std::uint32_t& attributes); // follows links
int SetAttributes(const std::string& path, std::uint32_t attributes);
int DeleteFile(const std::string& path);
int RemoveFolder(const std::string& path); // empty folder only
int CreateFolder(const std::string& path); // single level
int CreateFolderChain(const std::string& path);
int RenamePath(const std::string& from, const std::string& to);
// Every entry including "." and "..", hidden and read-only ones.
int ListFolder(const std::string& path, std::vector<DirEntry>& entries);

bool FileExists(const std::string& path); // a file, not a folder
bool FolderExists(const std::string& path);

// Writes the file through a temporary file beside it and a rename, so that a crash never
// leaves half a file. Returns 0 or the system's error code.
int WriteFileAtomically(const std::string& path, const std::string& content);
// Reads a whole file; returns 0 or the system's error code.
int ReadWholeFile(const std::string& path, std::string& content);

} // namespace os
