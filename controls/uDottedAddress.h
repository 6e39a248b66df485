#pragma once
// Finding an IPv4 address in text a user pastes: "192.168.1.1/24", "gateway 10.0.0.1:8080",
// "My address is 192.0.2.7." A pure function, so that every reader of addresses can share it.
#include "uIpv4.h"

#include <QStringView>
#include <optional>

// The first dotted address in AText, or none. The text is read as runs of digits and dots; the
// first run of four dot-separated parts is the address, taken whole or not at all: a run that
// is not an address by the rule of uIpv4.h (a part above 255, a leading zero, an empty part)
// gives none. Runs of other shapes ("1.2", "1.2.3.4.5", a plain number) are no address and are
// passed over; dots at either end of a run close a sentence and are not part of it.
std::optional<TIpAddress> FirstDottedAddress(QStringView AText);
