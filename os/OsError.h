#pragma once
// Failures of the platform layer carry the operating system's own error code, so that the
// layers above can put it into their messages unchanged.
#include <stdexcept>
#include <string>

namespace os {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int Code() const noexcept { return code_; }

private:
    int code_;
};

// The error code of the last failed system call of this thread (errno on POSIX).
int LastErrorCode() noexcept;

} // namespace os
