#pragma once
// Whole files through open descriptors, as the privileged netsh tool reads and writes them:
// read without following a link, replaced through a fresh file relative to an open folder.
// Linux only. Each returns 0 or the system's error unless it says otherwise.
#include <string>

namespace os {

// Everything from the start of the open file, whatever its position.
int ReadFromStart(int fd, std::string& text);
// Writes the text from the start of the open file (its old end stays beyond it).
int WriteFromStart(int fd, const std::string& text);

// Replaces the file in the folder (a descriptor) through a new temporary file beside it, made
// with the mode whatever the umask; whatever stands at the temporary name (a file left by a
// killed writer, a planted link) is removed, never followed; the rename replaces a link at
// the name itself.
int WriteFileAt(int folder, const std::string& name, const std::string& text, unsigned mode);
// The whole file, unless it is a link or cannot be read.
bool ReadFileNoFollow(const std::string& path, std::string& text);

} // namespace os
