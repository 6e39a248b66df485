/*
 * Tests the address helpers: parsing from Qt and standard strings, validity, writing dotted text,
 * building from four fields, the five comparisons, and the class and default mask of an address.
 * Parsing is checked against the shared kAddressCases table. The table-driven suites use PrintTo
 * functions so that each case shows a readable name in the test output.
 */
#include "CaseNames.h"
#include "AddressCases.h"
#include "EngineTestSupport.h"
#include "uIpAddress.h"

#include <gtest/gtest.h>

namespace {

// Shortens the table-driven tests: it widens the Latin-1 case text and passes it to TestIp.
TIpAddress Ip(const char* AText) {
    return TestIp(QString::fromLatin1(AText));
}

TEST(ParseIp, ReadsExactlyOneAddressInTheOneForm) {
    for (const TAddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        const std::optional<TIpAddress> address = ParseIp(text);
        // A case with no Address must fail to parse; any other case must parse to exactly that
        // 32-bit number.
        ASSERT_EQ(address.has_value(), c.Address.has_value());
        if (address) {
            EXPECT_EQ(IpToNumber(*address), *c.Address);
        }
        // The standard library's reader and the Qt one are the same rule.
        const std::optional<TIpAddress> narrow = ParseIp(std::string_view(c.Text));
        ASSERT_EQ(narrow.has_value(), c.Address.has_value());
        if (narrow) {
            EXPECT_EQ(IpToNumber(*narrow), *c.Address);
        }
    }
}

TEST(ParseIp, WhatIsWrittenReadsBackAsTheSameAddress) {
    for (const std::uint32_t number :
         {0u, 1u, 0x7F000001u, 0x0A00FF09u, 0xC0000201u, 0xFFFFFF00u, 0xFFFFFFFFu}) {
        const TIpAddress address = NumberToIp(number);
        EXPECT_EQ(IpToNumber(address), number);
        const std::optional<TIpAddress> read = ParseIp(IpToStr(address));
        ASSERT_TRUE(read) << IpToStr(address).toStdString();
        EXPECT_TRUE(IpEqual(*read, address));
    }
}

struct ValidCase {
    const char* text;
    bool valid;
};

void PrintTo(const ValidCase& c, std::ostream* out) {
    *out << CaseText(c.text);
}

class IsValidIpTest : public testing::TestWithParam<ValidCase> {};

TEST_P(IsValidIpTest, AcceptsAnAddressOtherThanNoneAndAllOnes) {
    const ValidCase& c = GetParam();
    EXPECT_EQ(IsValidIp(QString::fromUtf8(c.text)), c.valid) << "text: '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidIpTest,
    testing::Values(ValidCase{"192.0.2.1", true}, ValidCase{"255.255.255.0", true},
                    ValidCase{"0.0.0.1", true}, ValidCase{"255.255.255.254", true},
                    ValidCase{"0.0.0.0", false}, ValidCase{"255.255.255.255", false},
                    ValidCase{"0.0.0.00", false}, ValidCase{"1..2.3.4", false},
                    ValidCase{"1.2.3.256", false}, ValidCase{"1.2.3.-1", false},
                    ValidCase{"", false}, ValidCase{"10.0.0", false}, ValidCase{"1.2.3.4.5", false},
                    ValidCase{"300.1.1.1", false}));

TEST(IpToStr, WritesDecimalFieldsWithoutLeadingZeros) {
    EXPECT_EQ(IpToStr(MakeIp(0, 0, 0, 0)), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(IpToStr(MakeIp(203, 0, 113, 255)), QStringLiteral("203.0.113.255"));
    EXPECT_EQ(IpToStr(MakeIp(10, 1, 0, 9)), QStringLiteral("10.1.0.9"));
}

TEST(MakeIp, KeepsFieldOrderAndNetworkByteOrderImage) {
    // The address's bytes in memory follow the text's field order, with the first field at the
    // lowest address, whatever the host byte order.
    const TIpAddress a = MakeIp(198, 51, 100, 7);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&a);
    EXPECT_EQ(bytes[0], 198);
    EXPECT_EQ(bytes[1], 51);
    EXPECT_EQ(bytes[2], 100);
    EXPECT_EQ(bytes[3], 7);
}

struct OrderCase {
    const char* left;
    const char* right;
    int order; // -1 less, 0 equal, 1 greater
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.left << " against " << c.right;
}

class OrderingTest : public testing::TestWithParam<OrderCase> {};

// Every pair is checked with all five comparisons, so they must agree with one another as well as
// with the expected order.
TEST_P(OrderingTest, AllComparisonsAgreeWithTheNumericOrder) {
    const OrderCase& c = GetParam();
    const TIpAddress l = Ip(c.left);
    const TIpAddress r = Ip(c.right);
    EXPECT_EQ(IpEqual(l, r), c.order == 0);
    EXPECT_EQ(IpLess(l, r), c.order < 0);
    EXPECT_EQ(IpGreater(l, r), c.order > 0);
    EXPECT_EQ(IpLessOrEqual(l, r), c.order <= 0);
    EXPECT_EQ(IpGreaterOrEqual(l, r), c.order >= 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderingTest,
                         testing::Values(OrderCase{"127.255.255.255", "128.0.0.0", -1},
                                         OrderCase{"255.255.255.255", "255.255.255.254", 1},
                                         OrderCase{"255.255.255.255", "0.0.0.0", 1},
                                         OrderCase{"1.0.0.0", "0.255.255.255", 1},
                                         OrderCase{"0.0.1.0", "0.0.0.255", 1},
                                         OrderCase{"192.0.2.1", "192.0.2.1", 0},
                                         OrderCase{"0.0.0.0", "0.0.0.1", -1}));

struct ClassCase {
    const char* address;
    TIpClass ipClass;
    const char* mask;
};

void PrintTo(const ClassCase& c, std::ostream* out) {
    *out << c.address;
}

class IpClassTest : public testing::TestWithParam<ClassCase> {};

TEST_P(IpClassTest, ClassAndDefaultMask) {
    const ClassCase& c = GetParam();
    const TIpClass ipClass = IpClassOf(Ip(c.address));
    EXPECT_EQ(ipClass, c.ipClass) << c.address;
    EXPECT_EQ(IpToStr(DefaultMask(ipClass)), QString::fromLatin1(c.mask)) << c.address;
}

INSTANTIATE_TEST_SUITE_P(Cases, IpClassTest,
                         testing::Values(ClassCase{"127.0.0.1", icA, "255.0.0.0"},
                                         ClassCase{"0.0.0.0", icA, "255.0.0.0"},
                                         ClassCase{"10.1.2.3", icA, "255.0.0.0"},
                                         ClassCase{"127.255.255.255", icA, "255.0.0.0"},
                                         ClassCase{"128.0.0.0", icB, "255.255.0.0"},
                                         ClassCase{"172.16.5.4", icB, "255.255.0.0"},
                                         ClassCase{"192.168.1.1", icC, "255.255.255.0"},
                                         ClassCase{"223.255.255.255", icC, "255.255.255.0"},
                                         ClassCase{"230.0.0.1", icD, "255.255.255.0"},
                                         ClassCase{"250.1.1.1", icE, "255.255.255.0"},
                                         ClassCase{"255.255.255.255", icE, "255.255.255.0"}));

// icNone falls back to the class A mask rather than to an empty one.
TEST(DefaultMask, NoClassGivesTheClassAMask) {
    EXPECT_EQ(IpToStr(DefaultMask(icNone)), QStringLiteral("255.0.0.0"));
}

} // namespace
