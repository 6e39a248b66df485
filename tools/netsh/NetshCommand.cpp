/*
 * Turns the tool's argument list into a checked Command, and supplies the address checks it shares
 * with the DHCP lease path. ParseCommand passes "interface ip add" forms to ParseAddDns and
 * handles the "set address" and "set dns" forms itself. Each path checks the interface name with
 * CheckInterfaceName and every address before filling in the Command, and any problem yields a
 * ParseResult with no command and a one-line reason. Addresses are 32-bit numbers converted
 * through ParseAddress and FormatAddress, and masks are turned into prefixes by PrefixOf.
 */
#include "NetshCommand.h"

#include "NetshSystem.h"
#include "uIpv4.h"

#include <cctype>

namespace netsh {

namespace {

// Case-insensitive match of a against b, where b must be all lowercase. Lengths must be equal, so
// "DNS" matches "dns" but "dnsx" and "dn" do not.
bool SameWord(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return i == a.size() && !b[i];
}

const char* const kSyntax = "The syntax supplied for this command is not valid: expected "
                            "interface ip set address|dns \"NAME\" static ...|dhcp, or "
                            "interface ip add dns \"NAME\" ADDRESS index=2.";

ParseResult Refuse(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

bool IsHostUsable(std::uint32_t address) {
    const unsigned first = address >> 24;
    return first != 0 && first != 127 && first < 224;
}

// Whether the kernel takes the gateway for a host's default route: another host of its subnet,
// neither the subnet's network nor its broadcast address.
bool GatewayUsable(std::uint32_t gateway, std::uint32_t host, std::uint32_t mask) {
    if (!IsHostUsable(gateway) || gateway == host || (gateway & mask) != (host & mask))
        return false;
    const std::uint32_t hostPart = gateway & ~mask;
    // /31 and /32 have no network or broadcast address to exclude. With /32 the subnet test above
    // already refuses every gateway, since only the host itself shares its subnet.
    return PrefixOf(mask).value_or(32) >= 31 || (hostPart != 0 && hostPart != ~mask);
}

} // namespace

std::optional<std::uint32_t> ParseAddress(const std::string& text) {
    const std::optional<TIpAddress> address = ParseIp(text);
    return address ? std::optional<std::uint32_t>(IpToNumber(*address)) : std::nullopt;
}

std::string FormatAddress(std::uint32_t address) {
    return FormatIp(NumberToIp(address));
}

std::optional<int> PrefixOf(std::uint32_t mask) {
    const std::uint32_t inverted = ~mask;
    if ((inverted & (inverted + 1)) != 0)
        return std::nullopt; // the ones are not contiguous from the top
    int prefix = 0;
    // Mask 0 yields prefix 0 and all ones yields 32; the bit test ends the loop after 32 shifts.
    for (std::uint32_t bit = 0x80000000u; bit && (mask & bit); bit >>= 1)
        ++prefix;
    return prefix;
}

// Returns an empty string when the lease can be applied, otherwise the first problem found,
// checking in order the mask, the address, the routers and the DNS servers.
std::string CheckLease(std::uint32_t address, std::uint32_t mask,
                       const std::vector<std::uint32_t>& routers,
                       const std::vector<std::uint32_t>& servers) {
    const auto prefix = PrefixOf(mask);
    // Prefix 0 is refused, as it is for a static mask.
    if (!prefix || *prefix == 0)
        return "The DHCP server sent an invalid subnet mask " + FormatAddress(mask) + ".";
    const std::uint32_t hostPart = address & ~mask;
    if (!IsHostUsable(address) || (*prefix < 31 && (hostPart == 0 || hostPart == ~mask)))
        return "The DHCP server sent an unusable address " + FormatAddress(address) + ".";
    for (const std::uint32_t router : routers)
        if (!GatewayUsable(router, address, mask))
            return "The DHCP server sent an unusable router " + FormatAddress(router) +
                   " for the address " + FormatAddress(address) + "/" + std::to_string(*prefix) +
                   ".";
    // Unlike host addresses, a DNS server with first octet 127 passes here, and DnsServer allows
    // it too.
    for (const std::uint32_t server : servers)
        if ((server >> 24) == 0 || (server >> 24) >= 224)
            return "The DHCP server sent an unusable DNS server " + FormatAddress(server) + ".";
    return {};
}

std::string CheckInterfaceName(const std::string& name) {
    if (name.empty())
        return "The connection name is empty.";
    if (name.find('"') != std::string::npos)
        return "The connection name " + name +
               " contains a double quote, which no interface "
               "name may contain here.";
    // Kernel interface names have at most 15 characters and contain no slash, colon or whitespace,
    // so such a name is reported as a missing interface.
    if (name.size() > 15 || name == "." || name == ".." ||
        name.find_first_of("/: \t\r\n") != std::string::npos)
        return "The interface " + Quoted(name) + " does not exist.";
    // The tool records its state in a file named after the interface, and a leading dot is
    // refused there: refuse it before anything is changed.
    if (name[0] == '.')
        return "The interface name " + Quoted(name) +
               " begins with a dot, which this tool does not accept.";
    // The name marks the tool's lines in resolv.conf, after a comment sign: keep them plain.
    if (name.find_first_of("#'\\") != std::string::npos)
        return "The interface name " + Quoted(name) +
               " contains a character (#, ' or \\) "
               "this tool does not accept.";
    return {};
}

namespace {

// Accepts an address whose first octet is 1 to 223, 127 included; zero and multicast addresses are
// refused.
std::optional<std::uint32_t> DnsServer(const std::string& text) {
    const auto server = ParseAddress(text);
    if (!server || *server == 0 || (*server >> 24) >= 224 || (*server >> 24) == 0)
        return std::nullopt;
    return server;
}

// interface ip add dns "NAME" ADDRESS index=2
ParseResult ParseAddDns(const std::vector<std::string>& args) {
    // Exactly seven words: interface ip add dns NAME ADDRESS index=2, of which the caller has
    // already matched the first three.
    if (args.size() != 7 || !SameWord(args[3], "dns"))
        return Refuse(kSyntax);
    Command command;
    command.operation = Operation::DnsAddSecond;
    command.interfaceName = args[4];
    if (const std::string problem = CheckInterfaceName(command.interfaceName); !problem.empty())
        return Refuse(problem);
    const auto server = DnsServer(args[5]);
    if (!server)
        return Refuse(Quoted(args[5]) + " is not a valid DNS server address.");
    command.address = *server;
    // Only the second place: the first is what "set dns static" sets.
    if (!SameWord(args[6], "index=2"))
        return Refuse(Quoted(args[6]) + " is not a valid position for the DNS server here (only "
                                        "index=2, the second server).");
    return {command, {}};
}

} // namespace

// After "interface ip set", the accepted forms are address|dns NAME dhcp (6 words), dns NAME
// static ADDRESS (7), and address NAME static ADDRESS MASK none (9) or ADDRESS MASK GATEWAY METRIC
// (10).
ParseResult ParseCommand(const std::vector<std::string>& args) {
    if (args.size() >= 3 && SameWord(args[0], "interface") && SameWord(args[1], "ip") &&
        SameWord(args[2], "add"))
        return ParseAddDns(args);
    if (args.size() < 6 || !SameWord(args[0], "interface") || !SameWord(args[1], "ip") ||
        !SameWord(args[2], "set"))
        return Refuse(kSyntax);
    Command command;
    const bool address = SameWord(args[3], "address");
    if (!address && !SameWord(args[3], "dns"))
        return Refuse(kSyntax);
    command.interfaceName = args[4];
    const bool dhcp = SameWord(args[5], "dhcp");
    if (!dhcp && !SameWord(args[5], "static"))
        return Refuse(kSyntax);

    // The name is checked only after the keywords, so a malformed command reports its syntax
    // rather than the name.
    if (const std::string problem = CheckInterfaceName(command.interfaceName); !problem.empty())
        return Refuse(problem);

    if (dhcp) {
        if (args.size() != 6)
            return Refuse(kSyntax);
        command.operation = address ? Operation::AddressDhcp : Operation::DnsDhcp;
    } else if (!address) {
        if (args.size() != 7)
            return Refuse(kSyntax);
        command.operation = Operation::DnsStatic;
        const auto server = DnsServer(args[6]);
        if (!server)
            return Refuse(Quoted(args[6]) + " is not a valid DNS server address.");
        command.address = *server;
    } else {
        if (args.size() != 9 && args.size() != 10)
            return Refuse(kSyntax);
        command.operation = Operation::AddressStatic;
        const auto host = ParseAddress(args[6]);
        if (!host || !IsHostUsable(*host))
            return Refuse(Quoted(args[6]) + " is not a valid IPv4 host address.");
        const auto mask = ParseAddress(args[7]);
        const auto prefix = mask ? PrefixOf(*mask) : std::nullopt;
        if (!prefix || *prefix == 0)
            return Refuse(Quoted(args[7]) + " is not a valid subnet mask.");
        command.address = *host;
        command.mask = *mask;
        if (*prefix < 31) {
            const std::uint32_t hostPart = *host & ~*mask;
            if (hostPart == 0 || hostPart == ~*mask)
                return Refuse("The address " + args[6] +
                              " is not a host address in a subnet "
                              "with the mask " +
                              args[7] + ".");
        }
        if (args.size() == 9) {
            if (!SameWord(args[8], "none"))
                return Refuse(kSyntax);
        } else {
            const auto gateway = ParseAddress(args[8]);
            if (!gateway || !IsHostUsable(*gateway))
                return Refuse(Quoted(args[8]) + " is not a valid gateway address.");
            // Checked here, as the kernel would refuse it only after the address changed.
            if (!GatewayUsable(*gateway, *host, *mask))
                return Refuse("The gateway " + args[8] + " is not another host of the subnet " +
                              args[6] + "/" + std::to_string(*prefix) + ".");
            const std::string& metric = args[9];
            unsigned value = 0;
            // Allowing at most four characters bounds value to 9999, so the sum cannot overflow.
            // value is still built past a non-digit, but the digits test then discards it.
            // Example: "0010" gives 10, and "0" is refused.
            bool digits = !metric.empty() && metric.size() <= 4;
            for (const char ch : metric) {
                digits = digits && std::isdigit(static_cast<unsigned char>(ch));
                value = value * 10 + unsigned(ch - '0');
            }
            if (!digits || value == 0)
                return Refuse(Quoted(metric) + " is not a valid gateway metric (1 to 9999).");
            command.gateway = *gateway;
            command.metric = value;
        }
    }
    return {command, {}};
}

} // namespace netsh
