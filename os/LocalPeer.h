#pragma once
// Who is at the other end of a local socket, and whether a folder is the user's alone: what
// a channel between two processes of one user checks before it trusts anything.
#include <optional>
#include <string>

namespace os {

// The effective user of the process.
unsigned CurrentUserId();
// The user of the process at the other end of a connected local socket; none when the system
// cannot tell.
std::optional<unsigned> LocalPeerUserId(int socket);
// Whether only the current user can add, remove or replace entries in the folder: a folder
// (not a link) owned by the user, writable by nobody else.
bool IsPrivateFolder(const std::string& folder);

} // namespace os
