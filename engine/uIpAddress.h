#pragma once
// The IPv4 address value: four octets, first octet first, so that the memory image is the
// address in network byte order. 0.0.0.0 means "not set".
#include <QString>
#include <cstdint>

struct TIpAddress {
    std::uint8_t A = 0;
    std::uint8_t B = 0;
    std::uint8_t C = 0;
    std::uint8_t D = 0;
};
static_assert(sizeof(TIpAddress) == 4);

enum TIpClass { icNone, icA, icB, icC, icD, icE };

TIpAddress MakeIp(std::uint8_t A, std::uint8_t B, std::uint8_t C, std::uint8_t D);
QString IpToStr(const TIpAddress& AAddress);
// Text with other than four pieces gives 255.255.255.255; a piece without a number gives 255
// in its field; numbers are not range checked (only their low eight bits count).
TIpAddress StrToIp(const QString& AText);
// Whether the text is an acceptable address entry typed by a user.
bool IsValidIp(const QString& AText);

bool IpEqual(const TIpAddress& ALeft, const TIpAddress& ARight);
bool IpGreater(const TIpAddress& ALeft, const TIpAddress& ARight);
bool IpLess(const TIpAddress& ALeft, const TIpAddress& ARight);
bool IpGreaterOrEqual(const TIpAddress& ALeft, const TIpAddress& ARight);
bool IpLessOrEqual(const TIpAddress& ALeft, const TIpAddress& ARight);

TIpClass IpClassOf(const TIpAddress& AAddress);
TIpAddress DefaultMask(TIpClass AClass);
