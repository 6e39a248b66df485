// Text forms of comma lists, floats and date-times.
#include "CaseNames.h"
#include "uDXMLSerializer.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

struct TCommaCase {
    QStringList List;
    QString Text;
};

// Lets gtest print a case readably in failure messages.
void PrintTo(const TCommaCase& ACase, std::ostream* AOut) {
    *AOut << CaseList(ACase.List) << " as " << CaseQuoted(ACase.Text);
}

class CommaTextWrite : public ::testing::TestWithParam<TCommaCase> {};

// An item is quoted when it holds a blank, tab, comma or quote, or when it is the only item and is
// empty. Quotes inside are doubled, e.g. say "hi" becomes "say ""hi""". An empty list writes
// nothing, and a list of one empty string writes a quoted pair, so the two stay apart. An empty
// item next to others is left bare, e.g. {"a", ""} as "a,".
TEST_P(CommaTextWrite, JoinsAndQuotes) {
    EXPECT_EQ(StringsToCommaText(GetParam().List), GetParam().Text);
}

// Every writer case, empty items included, survives a write followed by a read unchanged.
TEST_P(CommaTextWrite, ReadsBackTheSameList) {
    EXPECT_EQ(CommaTextToStrings(StringsToCommaText(GetParam().List)), GetParam().List);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CommaTextWrite,
    ::testing::Values(
        TCommaCase{{}, ""}, TCommaCase{{"a"}, "a"}, TCommaCase{{"a", "b", "c"}, "a,b,c"},
        TCommaCase{{"a b"}, "\"a b\""}, TCommaCase{{"x,y", "z"}, "\"x,y\",z"},
        TCommaCase{{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        TCommaCase{{"tab\there"}, "\"tab\there\""}, TCommaCase{{""}, "\"\""},
        TCommaCase{{"a", ""}, "a,"}, TCommaCase{{"", "a"}, ",a"}, TCommaCase{{"", ""}, ","},
        TCommaCase{{"C:\\Program Files\\x.lng", "de"}, "\"C:\\Program Files\\x.lng\",de"},
        TCommaCase{{QStringLiteral("\u00e9t\u00e9"), "b"}, QStringLiteral("\u00e9t\u00e9,b")}));

class CommaTextRead : public ::testing::TestWithParam<TCommaCase> {};

// The reader takes more than the writer produces. Text of only blanks is an empty list, and an
// unclosed quote runs to the end ("\"open end" gives one item). Text right after a closing quote
// starts a new item ("\"q\"rest" gives q and rest).
TEST_P(CommaTextRead, SplitsLikeTheWriterJoins) {
    EXPECT_EQ(CommaTextToStrings(GetParam().Text), GetParam().List)
        << GetParam().Text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommaTextRead,
    ::testing::Values(TCommaCase{{}, ""}, TCommaCase{{}, "   "}, TCommaCase{{"a", "b"}, "a,b"},
                      // Unquoted blanks separate items too.
                      TCommaCase{{"a", "b"}, "a b"}, TCommaCase{{"a", "b"}, "  a ,  b  "},
                      TCommaCase{{"a b", "c"}, "\"a b\",c"}, TCommaCase{{"x\"y"}, "\"x\"\"y\""},
                      TCommaCase{{"a", "", "b"}, "a,,b"}, TCommaCase{{"a", ""}, "a,"},
                      TCommaCase{{""}, "\"\""}, TCommaCase{{"open end"}, "\"open end"},
                      TCommaCase{{"q", "rest"}, "\"q\"rest"}));

TEST(CommaText, StringsObjectUsesTheSameForm) {
    TDStrings strings;
    // The blank after the comma only separates; it makes no extra empty item.
    strings.SetCommaText(QStringLiteral("one, \"two three\""));
    EXPECT_EQ(strings.Strings(), (QStringList{"one", "two three"}));
    // Strings() gives the list itself, so the appended item appears in CommaText, quoted for its
    // comma.
    strings.Strings().append(QStringLiteral("x,y"));
    EXPECT_EQ(strings.CommaText(), QStringLiteral("one,\"two three\",\"x,y\""));
}

struct TSafeCase {
    QString Text;
    QString Expected;
};

void PrintTo(const TSafeCase& ACase, std::ostream* AOut) {
    *AOut << CaseQuoted(ACase.Text);
}

class XmlSafe : public ::testing::TestWithParam<TSafeCase> {};

// Drops control characters other than tab, line feed and carriage return, and drops U+FFFE and
// U+FFFF. It also drops any surrogate without its partner but keeps a valid pair such as the
// emoji. In the D800, x, DC00 case both halves stand alone and go, leaving "x".
TEST_P(XmlSafe, DropsWhatXmlCannotCarry) {
    EXPECT_EQ(XmlSafeText(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, XmlSafe,
                         ::testing::Values(TSafeCase{"", ""}, TSafeCase{"plain", "plain"},
                                           TSafeCase{"tab\tline\ncr\r", "tab\tline\ncr\r"},
                                           TSafeCase{QString("bell\x07!"), "bell!"},
                                           TSafeCase{QString("\x01\x02x\x1f"), "x"},
                                           TSafeCase{QStringLiteral("a\uFFFEb\uFFFF"), "ab"},
                                           TSafeCase{QStringLiteral("\u00e9\U0001F600"),
                                                     QStringLiteral("\u00e9\U0001F600")},
                                           TSafeCase{QString(QChar(0xD800)) + "x" + QChar(0xDC00),
                                                     "x"},
                                           TSafeCase{QString("x") + QChar(0xD83D), "x"}));

struct TFloatCase {
    double Value;
    const char* Text;
};

void PrintTo(const TFloatCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Text;
}

class FloatText : public ::testing::TestWithParam<TFloatCase> {};

// Writes at most fifteen significant digits with a dot, an upper-case E, no plus sign and no
// padded exponent. For example, 1/3 becomes 0.333333333333333, and 123456789012345678 is rounded
// to 1.23456789012346E17.
TEST_P(FloatText, WritesGeneralFormWithDot) {
    EXPECT_EQ(XmlFloatToStr(GetParam().Value), QLatin1String(GetParam().Text));
}

// Fifteen significant digits: the value read back is the written one to that precision.
TEST_P(FloatText, ReadsItBack) {
    const double value = GetParam().Value;
    // The tolerance is relative to the value, so the zero case has to read back exactly.
    EXPECT_NEAR(XmlStrToFloat(QLatin1String(GetParam().Text)), value, std::abs(value) * 1e-14);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatText,
    ::testing::Values(TFloatCase{1.5, "1.5"}, TFloatCase{-0.25, "-0.25"}, TFloatCase{100, "100"},
                      TFloatCase{0, "0"}, TFloatCase{0.1, "0.1"}, TFloatCase{1e20, "1E20"},
                      TFloatCase{1e-5, "1E-5"}, TFloatCase{2.5e-7, "2.5E-7"},
                      TFloatCase{1.0 / 3, "0.333333333333333"},
                      TFloatCase{123456789012345678.0, "1.23456789012346E17"}));

// Written in upper case, while reading ignores case, as "inf" shows.
TEST(FloatText, SpecialValues) {
    EXPECT_EQ(XmlFloatToStr(INFINITY), QStringLiteral("INF"));
    EXPECT_EQ(XmlFloatToStr(-INFINITY), QStringLiteral("-INF"));
    EXPECT_EQ(XmlFloatToStr(std::nan("")), QStringLiteral("NAN"));
    EXPECT_TRUE(std::isinf(XmlStrToFloat(QStringLiteral("inf"))));
    EXPECT_TRUE(std::isnan(XmlStrToFloat(QStringLiteral("NAN"))));
}

// Surrounding blanks, a lower-case e and an explicit plus sign are all accepted on read.
TEST(FloatText, AcceptsOtherSpellingsOfANumber) {
    EXPECT_DOUBLE_EQ(XmlStrToFloat(QStringLiteral(" 2 ")), 2.0);
    EXPECT_DOUBLE_EQ(XmlStrToFloat(QStringLiteral("1e-5")), 1e-5);
    EXPECT_DOUBLE_EQ(XmlStrToFloat(QStringLiteral("-3.25E+2")), -325.0);
}

class FloatTextRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(FloatTextRejects, WithConversionError) {
    // A comma is refused both as a decimal mark ("1,5") and as a thousands separator ("1,000").
    // Trailing text, a second dot and a doubled sign are refused too.
    EXPECT_THROW(XmlStrToFloat(QLatin1String(GetParam())), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(BadTexts, FloatTextRejects,
                         ::testing::Values("", "   ", "1,5", "1,000", "abc", "1.2.3", "1.5x",
                                           "--1"));

// Float text must not follow the user's locale.
class CommaDecimalLocale : public ::testing::Test {
protected:
    // Switches both Qt's default locale and the C library's numeric locale to German, where the
    // decimal mark is a comma. The old C locale name is copied into a string because the next
    // setlocale call may overwrite the text it returned. FCLocale notes whether the German C
    // locale exists at all.
    void SetUp() override {
        FSaved = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        FSavedC = old ? old : "C";
        FCLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    void TearDown() override {
        // Restores both locales so later tests run under the settings they started with.
        QLocale::setDefault(FSaved);
        std::setlocale(LC_NUMERIC, FSavedC.c_str());
    }
    QLocale FSaved;
    std::string FSavedC;
    bool FCLocale = false;
};

TEST_F(CommaDecimalLocale, FloatsStillUseADot) {
    // Confirms the German locale took effect; without it the test would prove nothing.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(XmlFloatToStr(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(XmlFloatToStr(-1234.125), QStringLiteral("-1234.125"));
    EXPECT_DOUBLE_EQ(XmlStrToFloat(QStringLiteral("1.5")), 1.5);
    EXPECT_THROW(XmlStrToFloat(QStringLiteral("1,5")), EConvertError);
}

TEST_F(CommaDecimalLocale, AlsoUnderTheCLibraryLocale) {
    if (!FCLocale)
        GTEST_SKIP() << "the C library has no de_DE.UTF-8 locale on this machine";
    EXPECT_EQ(XmlFloatToStr(1.5), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(XmlStrToFloat(QStringLiteral("2.75")), 2.75);
}

// Runs a test body under a fixed time zone and restores the old one.
class TimeZoneTest : public ::testing::Test {
protected:
    // Sets a POSIX TZ rule, and tzset makes the C library reread TZ so local-time conversions use
    // the new zone at once.
    void SetZone(const char* AZone) {
        setenv("TZ", AZone, 1);
        tzset();
    }
    // Records whether TZ was set at all, so TearDown can remove it rather than leave an empty
    // value behind.
    void SetUp() override {
        const char* old = std::getenv("TZ");
        FHadZone = old != nullptr;
        if (old)
            FOldZone = old;
    }
    void TearDown() override {
        if (FHadZone)
            setenv("TZ", FOldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool FHadZone = false;
    std::string FOldZone;
};

// Builds an instant in UTC that does not depend on the zone under test.
QDateTime Utc(int y, int mo, int d, int h, int mi, int s, int ms) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// A UTC zone writes "Z" rather than "+00:00", and milliseconds are padded to three digits, 7 as
// ".007".
TEST_F(TimeZoneTest, UtcZoneWritesZ) {
    SetZone("UTC0");
    EXPECT_EQ(XmlDateTimeToStr(Utc(2024, 1, 31, 23, 59, 58, 7)),
              QStringLiteral("2024-01-31T23:59:58.007Z"));
}

TEST_F(TimeZoneTest, WritesLocalTimeWithItsOffset) {
    // Central European time: +01:00 in winter, +02:00 in summer.
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(XmlDateTimeToStr(Utc(2024, 1, 15, 10, 0, 0, 0)),
              QStringLiteral("2024-01-15T11:00:00.000+01:00"));
    EXPECT_EQ(XmlDateTimeToStr(Utc(2024, 7, 15, 10, 0, 0, 500)),
              QStringLiteral("2024-07-15T12:00:00.500+02:00"));
    // POSIX TZ signs run opposite to written offsets. "NST+3:30" is three and a half hours behind
    // UTC, so 10:00 UTC is written as 06:30-03:30.
    SetZone("NST+3:30");
    EXPECT_EQ(XmlDateTimeToStr(Utc(2024, 1, 15, 10, 0, 0, 0)),
              QStringLiteral("2024-01-15T06:30:00.000-03:30"));
}

TEST_F(TimeZoneTest, ReadingAppliesTheOffsetAndGivesLocalTime) {
    // "XST-2" is two hours ahead of UTC. The text 08:15:30 at -05:00 is 13:15:30 UTC, which comes
    // back as local time 15:15:30.
    SetZone("XST-2");
    const QDateTime value = XmlStrToDateTime(QStringLiteral("2024-03-01T08:15:30.250-05:00"));
    EXPECT_EQ(value.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(value.toUTC(), Utc(2024, 3, 1, 13, 15, 30, 250));
    EXPECT_EQ(value.time(), QTime(15, 15, 30, 250));
    EXPECT_EQ(XmlStrToDateTime(QStringLiteral("2024-03-01T13:15:30.250Z")).toUTC(),
              Utc(2024, 3, 1, 13, 15, 30, 250));
    // Without an offset the text is local time already.
    EXPECT_EQ(XmlStrToDateTime(QStringLiteral("2024-03-01T10:00:00.000")).toUTC(),
              Utc(2024, 3, 1, 8, 0, 0, 0));
}

TEST_F(TimeZoneTest, RoundTripKeepsTheInstant) {
    // One instant falls in winter and one in summer, so both offsets are written and read back.
    SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    for (const QDateTime& value : {Utc(1999, 12, 31, 23, 0, 0, 1), Utc(2030, 6, 1, 0, 0, 0, 999)})
        EXPECT_EQ(XmlStrToDateTime(XmlDateTimeToStr(value)).toUTC(), value);
}

// An invalid date-time and the empty string map to each other in both directions. Text that is no
// date-time, or has fields out of range such as month 13, throws.
TEST(DateTimeText, InvalidAndEmpty) {
    EXPECT_EQ(XmlDateTimeToStr(QDateTime()), QString());
    EXPECT_FALSE(XmlStrToDateTime(QString()).isValid());
    EXPECT_THROW(XmlStrToDateTime(QStringLiteral("yesterday")), EConvertError);
    EXPECT_THROW(XmlStrToDateTime(QStringLiteral("2024-13-45T99:00:00")), EConvertError);
}

} // namespace
