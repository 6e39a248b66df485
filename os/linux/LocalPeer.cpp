/*
 * Reports the process's effective user, the user at the other end of a local socket as the kernel
 * records it (SO_PEERCRED), and whether a folder is this user's own and unwritable by others.
 */
#include "os/LocalPeer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

unsigned CurrentUserId() {
    return unsigned(::geteuid());
}

std::optional<unsigned> LocalPeerUserId(int socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (socket < 0 || ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return unsigned(credentials.uid);
}

bool IsPrivateFolder(const std::string& folder) {
    // lstat judges a symbolic link in the folder's place as the link itself, so the directory test
    // fails for it.
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace os
