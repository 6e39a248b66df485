#pragma once
// The command forms the program builds, parsed and checked before anything changes:
//   interface ip set address "NAME" static ADDRESS MASK (GATEWAY METRIC | none)
//   interface ip set address "NAME" dhcp
//   interface ip set dns "NAME" static ADDRESS
//   interface ip set dns "NAME" dhcp
//   interface ip add dns "NAME" ADDRESS index=2   (the second server, after "set dns static")
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netsh {

// The values cross into the NetworkManager module: new ones go at the end.
enum class Operation { AddressStatic, AddressDhcp, DnsStatic, DnsDhcp, DnsAddSecond };

struct Command {
    Operation operation = Operation::AddressDhcp;
    std::string interfaceName;
    std::uint32_t address = 0; // host byte order
    std::uint32_t mask = 0;
    std::optional<std::uint32_t> gateway;
    unsigned metric = 0;
};

// Either a command or the one-line reason it was refused.
struct ParseResult {
    std::optional<Command> command;
    std::string error;
};

// The arguments after the program name. Keywords ignore letter case, as netsh does.
ParseResult ParseCommand(const std::vector<std::string>& args);

// The address of dotted text by the rule the whole program keeps (uIpv4.h), host byte order.
std::optional<std::uint32_t> ParseAddress(const std::string& text);
std::string FormatAddress(std::uint32_t address);
// The prefix length of a contiguous mask, nullopt for anything else.
std::optional<int> PrefixOf(std::uint32_t mask);

// Checks a DHCP lease's values as the static form checks its own (host addresses only: no
// 0.x, 127.x, multicast or broadcast address; the address not the subnet's first or last; a
// router another host of the leased subnet).
// Empty when they are usable, else the one-line reason.
std::string CheckLease(std::uint32_t address, std::uint32_t mask,
                       const std::vector<std::uint32_t>& routers,
                       const std::vector<std::uint32_t>& servers);

// Checks the name the tool is given: not empty, no double quote, a possible interface name.
std::string CheckInterfaceName(const std::string& name);

} // namespace netsh
