// The first dotted address in pasted text: taken whole, or none; never a number moved into
// another field.
#include "uDottedAddress.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

QString Found(const char* AText) {
    const auto address = FirstDottedAddress(QString::fromUtf8(AText));
    if (!address)
        return QStringLiteral("none");
    return QString::fromStdString(FormatIp(*address));
}

TEST(FirstDottedAddress, TakesTheFirstAddressWholeOrNone) {
    struct Case {
        const char* Text;
        const char* Address;
    };
    const Case cases[] = {
        {"192.168.1.1", "192.168.1.1"},
        {"192.168.1.1/24", "192.168.1.1"}, // a prefix length is no part of the address
        {"192.168.1.1:80", "192.168.1.1"}, // nor a port
        {"  10.0.0.1\n", "10.0.0.1"},
        {"My address is 192.0.2.7.", "192.0.2.7"}, // the sentence's full stop
        {"gateway=198.51.100.1, dns=198.51.100.53", "198.51.100.1"},
        {"version 1.2 at 203.0.113.9", "203.0.113.9"}, // "1.2" is no address
        {"0.0.0.0", "0.0.0.0"},
        {"255.255.255.255", "255.255.255.255"},
        // The first address-shaped text decides: a bad one is refused, not skipped.
        {"192.168.1.300", "none"},
        {"300.1.1.1", "none"},
        {"300.1.1.1 10.0.0.1", "none"},
        {"1.2.3.1000", "none"},
        {"1..2.3", "none"},
        {"010.001.000.001", "none"}, // leading zeros: no address by the one rule
        {"192.168.001.1 10.0.0.1", "none"},
        // Other shapes are no address.
        {"1.2.3.4.5", "none"},
        {"1.2.3", "none"},
        {"192168001001", "none"},
        {"", "none"},
        {"hello", "none"},
        {"...", "none"},
        {"1\u00b7"
         "2.3.4",
         "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Found(c.Text), QString::fromUtf8(c.Address));
    }
}

} // namespace
