#include "uIpAddress.h"

#include <gtest/gtest.h>

namespace {

QString Str(const TIpAddress& a) {
    return IpToStr(a);
}

struct StrToIpCase {
    const char* text;
    const char* expected;
};

class StrToIpTest : public testing::TestWithParam<StrToIpCase> {};

TEST_P(StrToIpTest, ReadsFieldsOrFallsBackTo255) {
    const StrToIpCase& c = GetParam();
    EXPECT_EQ(Str(StrToIp(QString::fromUtf8(c.text))), QString::fromLatin1(c.expected))
        << "text: '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrToIpTest,
    testing::Values(StrToIpCase{"", "255.255.255.255"}, StrToIpCase{"10.0.0", "255.255.255.255"},
                    StrToIpCase{"1.2.3.4.5", "255.255.255.255"},
                    StrToIpCase{"10.0.0.x", "10.0.0.255"}, StrToIpCase{"300.1.2.3", "44.1.2.3"},
                    StrToIpCase{"256.1.2.3", "0.1.2.3"}, StrToIpCase{"-1.2.3.4", "255.2.3.4"},
                    StrToIpCase{"1..2.3.4", "1.2.3.4"}, StrToIpCase{".1.2.3.4.", "1.2.3.4"},
                    StrToIpCase{"1.2.3.4\r\n", "1.2.3.4"}, StrToIpCase{"1\n2\r3.4", "1.2.3.4"},
                    StrToIpCase{" 7. +8.9.10", "7.8.9.10"}, StrToIpCase{"7 .8.9.10", "255.8.9.10"},
                    StrToIpCase{"a.b.c.d", "255.255.255.255"},
                    StrToIpCase{"1.2.3.99999999999", "1.2.3.255"},
                    StrToIpCase{"010.001.000.001", "10.1.0.1"},
                    StrToIpCase{"192.0.2.17", "192.0.2.17"}));

struct ValidCase {
    const char* text;
    bool valid;
};

class IsValidIpTest : public testing::TestWithParam<ValidCase> {};

TEST_P(IsValidIpTest, AcceptsOnlyFourPiecesInRangeAndNotTheReservedTexts) {
    const ValidCase& c = GetParam();
    EXPECT_EQ(IsValidIp(QString::fromUtf8(c.text)), c.valid) << "text: '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidIpTest,
    testing::Values(ValidCase{"192.0.2.1", true}, ValidCase{"1..2.3.4", true},
                    ValidCase{"1.2.3.256", false}, ValidCase{"1.2.3.-1", false},
                    ValidCase{"0.0.0.0", false}, ValidCase{"255.255.255.255", false},
                    ValidCase{"0.0.0.00", true}, ValidCase{"255.255.255.0255", true},
                    ValidCase{"", false}, ValidCase{"10.0.0", false}, ValidCase{"1.2.3.4.5", false},
                    ValidCase{"1.2.3.x", false}, ValidCase{"255.255.255.0", true}));

TEST(IpToStr, WritesDecimalFieldsWithoutLeadingZeros) {
    EXPECT_EQ(IpToStr(MakeIp(0, 0, 0, 0)), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(IpToStr(MakeIp(203, 0, 113, 255)), QStringLiteral("203.0.113.255"));
    EXPECT_EQ(IpToStr(StrToIp(QStringLiteral("010.001.000.001"))), QStringLiteral("10.1.0.1"));
}

TEST(MakeIp, KeepsFieldOrderAndNetworkByteOrderImage) {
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

class OrderingTest : public testing::TestWithParam<OrderCase> {};

TEST_P(OrderingTest, AllComparisonsAgreeWithTheNumericOrder) {
    const OrderCase& c = GetParam();
    const TIpAddress l = StrToIp(QString::fromLatin1(c.left));
    const TIpAddress r = StrToIp(QString::fromLatin1(c.right));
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

class IpClassTest : public testing::TestWithParam<ClassCase> {};

TEST_P(IpClassTest, ClassAndDefaultMask) {
    const ClassCase& c = GetParam();
    const TIpClass ipClass = IpClassOf(StrToIp(QString::fromLatin1(c.address)));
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

TEST(DefaultMask, NoClassGivesTheClassAMask) {
    EXPECT_EQ(IpToStr(DefaultMask(icNone)), QStringLiteral("255.0.0.0"));
}

} // namespace
