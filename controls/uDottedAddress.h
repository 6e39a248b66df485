#pragma once
// Finding an IPv4 address in text a user pastes: "192.168.1.1/24", "gateway 10.0.0.1:8080",
// "My address is 192.0.2.7." A pure function, so that every reader of addresses can share it.
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

// The first dotted address in AText, field 0 first, or none. The text is read as runs of digits
// and dots; the first run of four dot-separated parts is the address, taken whole or not at
// all: a part that is not one to three digits, or is above 255, gives none. Runs of other
// shapes ("1.2", "1.2.3.4.5", a plain number) are no address and are passed over; dots at either
// end of a run close a sentence and are not part of it.
std::optional<std::array<std::uint8_t, 4>> FirstDottedAddress(QStringView AText);
