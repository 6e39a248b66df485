#pragma once
// One table of address texts that every reader of addresses (the engine, the address edit, the
// netsh tool) must read alike: the address, or none.
#include <cstdint>
#include <optional>

struct TAddressCase {
    const char* Text;
    std::optional<std::uint32_t> Address; // field A in the most significant byte
};

inline constexpr TAddressCase kAddressCases[] = {
    {"192.0.2.1", 0xC0000201u},
    {"0.0.0.0", 0u},
    {"255.255.255.255", 0xFFFFFFFFu},
    {"9.10.99.100", 0x090A6364u},
    {"203.0.113.250", 0xCB0071FAu},
    // A field out of range is no address, never another one.
    {"300.1.1.1", std::nullopt},
    {"256.0.0.1", std::nullopt},
    {"1.2.3.256", std::nullopt},
    {"1.2.3.1000", std::nullopt},
    {"-1.2.3.4", std::nullopt},
    {"+1.2.3.4", std::nullopt},
    // Four fields exactly, one dot between them, nothing around them.
    {"1.2.3.4.5", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1..2.3.4", std::nullopt},
    {".1.2.3.4", std::nullopt},
    {"1.2.3.4.", std::nullopt},
    {" 1.2.3.4", std::nullopt},
    {"1.2.3.4 ", std::nullopt},
    {"1.2.3.4\n", std::nullopt},
    {"1.2.3.4/24", std::nullopt},
    {"1,2,3,4", std::nullopt},
    {"", std::nullopt},
    {"a.b.c.d", std::nullopt},
    {"1.2.3.x", std::nullopt},
    // Leading zeros: octal to some programs, decimal to others.
    {"010.1.1.1", std::nullopt},
    {"1.2.3.00", std::nullopt},
    {"0.0.0.00", std::nullopt},
    {"255.255.255.0255", std::nullopt},
    // Digits of other scripts are no decimal digits here.
    {"\xef\xbc\x91.2.3.4", std::nullopt}, // a fullwidth 1
    {"1.2.3.\xd9\xa4", std::nullopt},     // an Arabic-Indic 4
};
