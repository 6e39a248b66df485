#pragma once
// The IPv4 address value and its dotted text, in the one form every part of the system reads:
// four decimal fields from 0 to 255 joined by single dots, nothing before, between or after
// them, and no leading zeros. "010" means 8 to some programs and 10 to others, so it is no
// address here; the program itself never writes one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Four octets, first octet first, so that the memory image is the address in network byte
// order. 0.0.0.0 means "not set".
struct TIpAddress {
    std::uint8_t A = 0;
    std::uint8_t B = 0;
    std::uint8_t C = 0;
    std::uint8_t D = 0;
};
static_assert(sizeof(TIpAddress) == 4);

TIpAddress MakeIp(std::uint8_t A, std::uint8_t B, std::uint8_t C, std::uint8_t D);

// The address AText holds, or none when it is not exactly one address in the form above.
std::optional<TIpAddress> ParseIp(std::string_view AText);
std::optional<TIpAddress> ParseIp(std::u16string_view AText);

// The dotted text of an address (decimal fields without leading zeros).
std::string FormatIp(const TIpAddress& AAddress);

// The address as one number, A in the most significant byte, and back.
std::uint32_t IpToNumber(const TIpAddress& AAddress);
TIpAddress NumberToIp(std::uint32_t ANumber);
