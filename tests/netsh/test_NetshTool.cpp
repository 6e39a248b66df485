/*
 * Checks the parts of the tool that work on values alone: reading a command line into a Command or
 * a one-line refusal, reading and printing IPv4 addresses, judging the values of a DHCP lease,
 * turning a mask into a prefix length, and editing resolver file text. Refusals and lease problems
 * are matched by a part of their message, so rewording a message means changing the cases. The
 * parameterized suites carry their cases as plain structs with PrintTo, so a failing case prints
 * its arguments. The last test writes a real file in the temp directory under a lowered file size
 * limit.
 */
#include "CaseNames.h"
#include "AddressCases.h"
#include "NetshCommand.h"
#include "ResolvConf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using netsh::Operation;
using netsh::ParseCommand;

// Turns string literals into the argument vector ParseCommand takes.
std::vector<std::string> Args(std::initializer_list<const char*> items) {
    return std::vector<std::string>(items.begin(), items.end());
}

// Keywords match in any case (INTERFACE, Ip, DHCP, ADD, Index=2), and none in place of the gateway
// leaves the gateway empty.
TEST(NetshParse, TheFormsTheProgramBuilds) {
    auto r = ParseCommand(Args({"interface", "ip", "set", "address", "eth0", "static", "192.0.2.10",
                                "255.255.255.0", "192.0.2.1", "1"}));
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_EQ(r.command->operation, Operation::AddressStatic);
    EXPECT_EQ(r.command->interfaceName, "eth0");
    EXPECT_EQ(netsh::FormatAddress(r.command->address), "192.0.2.10");
    EXPECT_EQ(netsh::FormatAddress(r.command->mask), "255.255.255.0");
    ASSERT_TRUE(r.command->gateway);
    EXPECT_EQ(netsh::FormatAddress(*r.command->gateway), "192.0.2.1");
    EXPECT_EQ(r.command->metric, 1u);

    r = ParseCommand(Args({"interface", "ip", "set", "address", "eth0", "static", "198.51.100.9",
                           "255.255.255.128", "none"}));
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_FALSE(r.command->gateway);

    r = ParseCommand(Args({"INTERFACE", "Ip", "set", "address", "eth0", "DHCP"}));
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_EQ(r.command->operation, Operation::AddressDhcp);

    r = ParseCommand(Args({"interface", "ip", "set", "dns", "wlan0", "static", "203.0.113.53"}));
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_EQ(r.command->operation, Operation::DnsStatic);
    EXPECT_EQ(netsh::FormatAddress(r.command->address), "203.0.113.53");

    r = ParseCommand(Args({"interface", "ip", "set", "dns", "wlan0", "dhcp"}));
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_EQ(r.command->operation, Operation::DnsDhcp);

    // The add form carries the second server's address followed by the literal position index=2.
    r = ParseCommand(Args({"interface", "ip", "ADD", "dns", "wlan0", "203.0.113.54", "Index=2"}));
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_EQ(r.command->operation, Operation::DnsAddSecond);
    EXPECT_EQ(r.command->interfaceName, "wlan0");
    EXPECT_EQ(netsh::FormatAddress(r.command->address), "203.0.113.54");
}

struct RefusedCase {
    std::vector<std::string> args;
    const char* reason; // a part of the message
};

// Lets the test framework show a case as its arguments in place of raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << CaseList(c.args);
}

class NetshRefuseTest : public testing::TestWithParam<RefusedCase> {};

// A refusal yields no command, contains the expected part, and never spans more than one line.
TEST_P(NetshRefuseTest, RefusesWithAOneLineReason) {
    const auto r = ParseCommand(GetParam().args);
    EXPECT_FALSE(r.command);
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

const char* kSyntax = "syntax supplied";

INSTANTIATE_TEST_SUITE_P(
    Cases, NetshRefuseTest,
    testing::Values(
        RefusedCase{{}, kSyntax},
        RefusedCase{{"interface", "ip", "show", "address", "eth0", "dhcp"}, kSyntax},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "dhcp", "extra"}, kSyntax},
        RefusedCase{{"interface", "ip", "set", "wins", "eth0", "dhcp"}, kSyntax},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.1"}, kSyntax},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.5",
                     "255.255.255.0", "nothing"},
                    kSyntax},
        RefusedCase{{"interface", "ip", "set", "address", "a\"b", "dhcp"}, "double quote"},
        RefusedCase{{"interface", "ip", "set", "address", "", "dhcp"}, "name is empty"},
        RefusedCase{{"interface", "ip", "set", "dns", "much-too-long-name0", "dhcp"},
                    "does not exist"},
        RefusedCase{{"interface", "ip", "set", "dns", "a#b", "dhcp"}, "does not accept"},
        RefusedCase{{"interface", "ip", "set", "address", ".hidden", "dhcp"}, "begins with a dot"},
        RefusedCase{{"interface", "ip", "set", "dns", ".x", "static", "192.0.2.53"},
                    "begins with a dot"},
        RefusedCase{
            {"interface", "ip", "set", "address", "eth0", "static", "0.0.0.0", "255.0.0.0", "none"},
            "not a valid IPv4 host address"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.300",
                     "255.255.255.0", "none"},
                    "not a valid IPv4 host address"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "127.0.0.2",
                     "255.0.0.0", "none"},
                    "not a valid IPv4 host address"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.5",
                     "255.0.255.0", "none"},
                    "not a valid subnet mask"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.0",
                     "255.255.255.0", "none"},
                    "not a host address"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.255",
                     "255.255.255.0", "none"},
                    "not a host address"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.5",
                     "255.255.255.0", "198.51.100.1", "1"},
                    "not another host of the subnet"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.5",
                     "255.255.255.0", "192.0.2.5", "1"},
                    "not another host of the subnet"},
        // The kernel refuses these only once the address has changed.
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "198.51.100.10",
                     "255.255.255.0", "198.51.100.255", "1"},
                    "not another host of the subnet"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "198.51.100.10",
                     "255.255.255.0", "198.51.100.0", "1"},
                    "not another host of the subnet"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "203.0.113.10",
                     "255.255.255.252", "203.0.113.11", "1"},
                    "not another host of the subnet"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.5",
                     "255.255.255.0", "192.0.2.1", "0"},
                    "not a valid gateway metric"},
        RefusedCase{{"interface", "ip", "set", "address", "eth0", "static", "192.0.2.5",
                     "255.255.255.0", "192.0.2.1", "1x"},
                    "not a valid gateway metric"},
        RefusedCase{{"interface", "ip", "set", "dns", "eth0", "static", "198.51.100.1.2"},
                    "not a valid DNS server address"},
        RefusedCase{{"interface", "ip", "set", "dns", "eth0", "static", "239.1.1.1"},
                    "not a valid DNS server address"},
        // The second server: exactly the form the program builds.
        RefusedCase{{"interface", "ip", "add", "dns", "eth0", "198.51.100.54"}, kSyntax},
        RefusedCase{{"interface", "ip", "add", "dns", "eth0", "198.51.100.54", "index=2", "x"},
                    kSyntax},
        RefusedCase{{"interface", "ip", "add", "address", "eth0", "198.51.100.54", "index=2"},
                    kSyntax},
        RefusedCase{{"interface", "ip", "add", "dns", "eth0", "198.51.100.54", "index=1"},
                    "not a valid position"},
        RefusedCase{{"interface", "ip", "add", "dns", "eth0", "198.51.100.54", "index=02"},
                    "not a valid position"},
        RefusedCase{{"interface", "ip", "add", "dns", "eth0", "0.0.0.0", "index=2"},
                    "not a valid DNS server address"},
        RefusedCase{{"interface", "ip", "add", "dns", "eth0", "198.51.100.054", "index=2"},
                    "not a valid DNS server address"},
        RefusedCase{{"interface", "ip", "add", "dns", "a\"b", "198.51.100.54", "index=2"},
                    "double quote"},
        RefusedCase{{"interface", "ip", "add", "dns", ".x", "198.51.100.54", "index=2"},
                    "begins with a dot"}));

// The tool reads addresses by the rule the program writes them by.
TEST(NetshAddress, ReadsAddressesByTheOneRule) {
    for (const TAddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.Text);
        // Each text must parse to the expected value, and each one that parses must print back as
        // exactly that text, so for these cases an address has a single spelling.
        EXPECT_EQ(netsh::ParseAddress(c.Text), c.Address);
        if (c.Address) {
            EXPECT_EQ(netsh::FormatAddress(*c.Address), c.Text);
        }
    }
}

struct LeaseCase {
    const char* address;
    const char* mask;
    std::vector<const char*> routers;
    std::vector<const char*> servers;
    // nullptr means the lease must be accepted with an empty message.
    const char* problem; // a part of the reason, or nullptr for a usable lease
};

void PrintTo(const LeaseCase& c, std::ostream* out) {
    *out << c.address << " mask " << c.mask;
    for (const char* router : c.routers)
        *out << " router " << router;
    for (const char* server : c.servers)
        *out << " dns " << server;
}

class NetshLeaseTest : public testing::TestWithParam<LeaseCase> {};

TEST_P(NetshLeaseTest, LeaseValuesGetTheStaticFormsChecks) {
    const LeaseCase& c = GetParam();
    // Every text in a case must parse; one that does not fails here and becomes 0, so a typo in a
    // case shows as a typo rather than as a refusal.
    const auto parse = [](const char* text) {
        const auto address = netsh::ParseAddress(text);
        EXPECT_TRUE(address) << text;
        return address.value_or(0);
    };
    std::vector<std::uint32_t> routers, servers;
    for (const char* router : c.routers)
        routers.push_back(parse(router));
    for (const char* server : c.servers)
        servers.push_back(parse(server));
    const std::string problem =
        netsh::CheckLease(parse(c.address), parse(c.mask), routers, servers);
    if (!c.problem)
        EXPECT_EQ(problem, "") << c.address;
    else
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.address << ": " << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetshLeaseTest,
    testing::Values(
        LeaseCase{"192.0.2.100", "255.255.255.0", {"192.0.2.1"}, {"198.51.100.53"}, nullptr},
        LeaseCase{"198.51.100.7", "255.255.255.254", {}, {}, nullptr},
        LeaseCase{"127.0.0.5", "255.0.0.0", {}, {}, "unusable address 127.0.0.5"},
        LeaseCase{"0.0.0.0", "255.255.255.0", {}, {}, "unusable address"},
        LeaseCase{"224.0.0.5", "255.255.255.0", {}, {}, "unusable address"},
        LeaseCase{"255.255.255.255", "255.255.255.0", {}, {}, "unusable address"},
        LeaseCase{"192.0.2.255", "255.255.255.0", {}, {}, "unusable address 192.0.2.255"},
        LeaseCase{"192.0.2.0", "255.255.255.0", {}, {}, "unusable address 192.0.2.0"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {"127.0.0.1"}, {}, "unusable router 127.0.0.1"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {"192.0.2.1", "0.0.0.0"}, {}, "unusable router"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {"255.255.255.255"}, {}, "unusable router"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {"239.1.2.3"}, {}, "unusable router"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {"192.0.2.100"}, {}, "unusable router"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {"198.51.100.1"}, {}, "unusable router"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {"192.0.2.255"}, {}, "unusable router"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {"192.0.2.0"}, {}, "unusable router"},
        LeaseCase{"198.51.100.6", "255.255.255.254", {"198.51.100.7"}, {}, nullptr},
        LeaseCase{"192.0.2.100", "255.255.255.0", {}, {"0.0.0.0"}, "unusable DNS server"},
        LeaseCase{"192.0.2.100", "255.255.255.0", {}, {"224.0.0.251"}, "unusable DNS server"}));

TEST(NetshMask, PrefixOfContiguousMasksOnly) {
    // PrefixOf counts the leading one bits: 0xFFFF8000 is sixteen ones and one more, so 17;
    // 0xFF00FF00 has a gap and 0x00FFFFFF begins with zeros, so both must give a result that tests
    // false.
    EXPECT_EQ(netsh::PrefixOf(0xFFFFFF00u), 24);
    EXPECT_EQ(netsh::PrefixOf(0xFFFFFFFFu), 32);
    EXPECT_EQ(netsh::PrefixOf(0u), 0);
    EXPECT_EQ(netsh::PrefixOf(0xFFFF8000u), 17);
    EXPECT_FALSE(netsh::PrefixOf(0xFF00FF00u));
    EXPECT_FALSE(netsh::PrefixOf(0x00FFFFFFu));
}

TEST(ResolvConf, AddsBeforeTheFirstNameServerAndRemovesOnlyItsOwnLines) {
    const std::string original =
        "# generated\nsearch example.test\nnameserver 203.0.113.53\noptions edns0\n";
    // Each tool line names the server and ends with a tag for its interface; the lines go above
    // the first nameserver in the order given.
    const auto ours = netsh::NameServerLines({"198.51.100.7", "198.51.100.8"}, "eth0");
    EXPECT_EQ(ours, (std::vector<std::string>{"nameserver 198.51.100.7 # netsh eth0",
                                              "nameserver 198.51.100.8 # netsh eth0"}));
    const std::string added = netsh::AddNameServerLines(original, ours);
    EXPECT_EQ(added, "# generated\nsearch example.test\nnameserver 198.51.100.7 # netsh eth0\n"
                     "nameserver 198.51.100.8 # netsh eth0\nnameserver 203.0.113.53\n"
                     "options edns0\n");
    EXPECT_EQ(netsh::RemoveOwnLines(added, "eth0"), original);
    // Lines the tool did not add for this interface stay, even when they name the same server.
    const std::string mixed = netsh::AddNameServerLines(
        original + "nameserver 198.51.100.7\n", netsh::NameServerLines({"198.51.100.9"}, "eth1"));
    // Removal matches the whole tag: an untagged line for the same server, another interface's
    // line, the bare prefix eth and a commented-out tagged line all stay.
    EXPECT_EQ(netsh::RemoveOwnLines(netsh::AddNameServerLines(mixed, ours), "eth0"), mixed);
    EXPECT_EQ(netsh::RemoveOwnLines(mixed, "eth"), mixed);
    EXPECT_EQ(netsh::RemoveOwnLines("# nameserver 1.2.3.4 # netsh eth0\n", "eth0"),
              "# nameserver 1.2.3.4 # netsh eth0\n");
}

// With no nameserver line the tool's lines go last, and #nameserver or nameservers does not count
// as one; removing the only line leaves empty text.
TEST(ResolvConf, WithoutNameServersTheLinesGoLastAndAnEmptyFileWorks) {
    EXPECT_EQ(netsh::AddNameServerLines("search x\n", {"nameserver 192.0.2.53"}),
              "search x\nnameserver 192.0.2.53\n");
    EXPECT_EQ(netsh::AddNameServerLines("", {"nameserver 192.0.2.53"}), "nameserver 192.0.2.53\n");
    EXPECT_EQ(netsh::RemoveOwnLines("nameserver 192.0.2.53 # netsh a\n", "a"), "");
    EXPECT_EQ(netsh::AddNameServerLines("#nameserver 1.1.1.1\nnameservers x\n", {"nameserver a"}),
              "#nameserver 1.1.1.1\nnameservers x\nnameserver a\n");
}

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ResolvConf, AFailedWriteLeavesTheOriginalContent) {
    const std::string path = std::filesystem::temp_directory_path() /
                             ("zt-resolv-" + std::to_string(::getpid()) + ".conf");
    const std::string original = "search example.test\nnameserver 203.0.113.53\n";
    ASSERT_EQ(netsh::WriteResolvConf(path, original), 0);
    ASSERT_EQ(FileText(path), original);

    // A file size limit makes the write stop part way, as a full disk would.
    std::string large;
    // Each line is 24 bytes, so the loop stops at 834 lines, 20016 bytes, well over the 8192-byte
    // limit below.
    while (large.size() < 20000)
        large += "nameserver 198.51.100.7\n";
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops; keeping the hard limit lets the old soft limit be set again
    // afterwards, which an unprivileged process could not do had the hard limit been lowered.
    rlimit limit{8192, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const int error = netsh::WriteResolvConf(path, large);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(error, EFBIG);
    const std::string after = FileText(path);
    // Compared through EXPECT_TRUE so a failure prints the sizes and the first 40 bytes instead of
    // the whole 20016.
    EXPECT_TRUE(after == original) << "the file holds " << after.size() << " bytes instead of "
                                   << original.size() << ", beginning " << after.substr(0, 40);

    // A successful write replaces the whole content, also by a shorter one.
    ASSERT_EQ(netsh::WriteResolvConf(path, large), 0);
    EXPECT_EQ(FileText(path), large);
    // A much shorter write after the large one shows no tail of the old content survives a
    // successful write.
    ASSERT_EQ(netsh::WriteResolvConf(path, "nameserver 192.0.2.53\n"), 0);
    EXPECT_EQ(FileText(path), "nameserver 192.0.2.53\n");
    std::filesystem::remove(path);
}

} // namespace
