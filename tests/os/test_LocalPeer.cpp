// Who is at the other end of a local socket, and which folders are the user's alone.
#include "TempFolder.h"
#include "os/LocalPeer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Tests os::LocalPeerUserId, which reports the user id of the process at the other end of a Unix
// socket, and os::IsPrivateFolder, which in these cases accepts a folder only when it is the
// current user's own, is not reached through a link, and gives no write access to group or others.
// The parts that need a second user run only as root and skip otherwise; kNobody is the user and
// group id that a forked child switches to, and the owner given to a folder, in those parts.
constexpr unsigned kNobody = 65534;

TEST(LocalPeer, AConnectedSocketTellsItsPeersUser) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    // Both ends of a socket pair belong to this process, so the peer is the current user.
    EXPECT_EQ(os::LocalPeerUserId(ends[0]), os::CurrentUserId());
    ::close(ends[0]);
    ::close(ends[1]);
    // An invalid descriptor yields a result that tests false instead of a user id.
    EXPECT_FALSE(os::LocalPeerUserId(-1));
}

TEST(LocalPeer, AnotherUsersProcessIsToldApart) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TempFolder folder;
    // The child drops to another user, so the folder must let others search it to reach the socket
    // inside.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    const std::string path = folder / "socket";
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zero-filled and at most size-1 bytes are copied, so sun_path stays
    // NUL-terminated; a longer path would be cut short.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Connecting to a Unix socket needs write permission on the socket file, which the other user
    // only has with 0777.
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed before the user, because once setuid drops root the process may no
        // longer change its group; exit code 2 marks that failure, 1 a failed connect.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool connected =
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        char byte;
        if (connected)
            (void)!::read(client, &byte, 1); // until the test closes its end
        ::_exit(connected ? 0 : 1);
    }
    const int accepted = ::accept(server, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(os::LocalPeerUserId(accepted), kNobody);
    EXPECT_NE(os::LocalPeerUserId(accepted), os::CurrentUserId());
    ::close(accepted);
    ::close(server);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Status 0 proves the child really switched user and connected, so the id checked above came
    // from it.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct FolderCase {
    const char* label;
    unsigned mode;
    bool link;
    bool isPrivate;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.label;
}

class PrivateFolder : public testing::TestWithParam<FolderCase> {};

// The folder is made 0700 and then set with chmod, so the mode, including the sticky bit, is exact
// whatever the umask. In the link case the target itself would pass, so only the link makes the
// difference.
TEST_P(PrivateFolder, OnlyTheUsersOwnFolderThatNobodyElseCanWriteTo) {
    const FolderCase& c = GetParam();
    TempFolder folder;
    const std::string inner = folder / "inner";
    ASSERT_EQ(::mkdir(inner.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(inner.c_str(), c.mode), 0);
    std::string tested = inner;
    if (c.link) {
        tested = folder / "link";
        std::filesystem::create_directory_symlink(inner, tested);
    }
    EXPECT_EQ(os::IsPrivateFolder(tested), c.isPrivate) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivateFolder,
                         testing::Values(FolderCase{"0700", 0700, false, true},
                                         FolderCase{"0755", 0755, false, true},
                                         FolderCase{"group may write", 0770, false, false},
                                         FolderCase{"others may write", 0703, false, false},
                                         FolderCase{"sticky, for all", 01777, false, false},
                                         FolderCase{"a link to a private one", 0700, true, false}));

TEST(PrivateFolder, AnotherUsersFolderOrAFileIsNot) {
    TempFolder folder;
    // These two checks run before the root check, so they run for every user.
    EXPECT_FALSE(os::IsPrivateFolder(folder.Write("file", "x")));
    EXPECT_FALSE(os::IsPrivateFolder(folder / "missing"));
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    const std::string theirs = folder / "theirs";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    EXPECT_FALSE(os::IsPrivateFolder(theirs));
}

} // namespace
