/*
 * Construction makes a uniquely named folder under TMPDIR, or under /tmp when that is unset or
 * empty, and destruction removes it with everything in it, ignoring errors. Copying is deleted, so
 * one object owns the removal.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp overwrites the six trailing X characters in place, so afterwards the string
        // holds the new folder's path.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zentrio-os-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file below the folder and returns its path.
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string path = *this / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

private:
    std::string path_;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
