// String utilities: appending and joining, splitting, comparison, compression, hexadecimal,
// quoting and the size formatting, through the abstract class the program uses.
#include "uParvela.StringUtils.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <array>
#include <limits>

namespace {

// The fixture owns the concrete implementation, but every test calls it through the abstract
// reference, so the interface the program uses is what gets tested.
class StringUtilsTest : public ::testing::Test {
protected:
    TStringUtilsImpl impl;
    TStringUtils& str = impl;
};

// Pins the default locale for one test and restores the previous one afterwards.
class LocaleScope {
public:
    // QLocale() yields the current default, which is saved before the new one is set, so the
    // destructor can put it back even when a test fails.
    explicit LocaleScope(const QLocale& ALocale) : FPrevious(QLocale()) {
        QLocale::setDefault(ALocale);
    }
    ~LocaleScope() { QLocale::setDefault(FPrevious); }

private:
    QLocale FPrevious;
};

// --- appending and joining -------------------------------------------------------------------

struct AddCase {
    // Start value, appended value and delimiter, followed by the expected result of Add and of
    // AddWithEmpties.
    QString result, value, delimiter, add, addWithEmpties;
};

// Add skips an empty value altogether. AddWithEmpties also appends an empty value, after a
// delimiter when the result is not empty. Both put no delimiter in front of an empty result. For
// example, "a" plus "" with "," gives "a" and "a," respectively.
TEST_F(StringUtilsTest, AddAndAddWithEmpties) {
    const AddCase cases[] = {
        {"", "a", ",", "a", "a"},
        {"a", "b", ",", "a,b", "a,b"},
        {"a", "", ",", "a", "a,"}, // only the variant with empties leaves a trailing delimiter
        {"", "", ",", "", ""},
        {"a", "b", "", "ab", "ab"},
        {"a", "b", " - ", "a - b", "a - b"},
        {"", "b", "--", "b", "b"}, // nothing goes in front of an empty result
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(
            ("[" + c.result + "] + [" + c.value + "] / [" + c.delimiter + "]").toStdString());
        // Each function gets its own copy, because both change their first argument in place.
        QString added = c.result;
        str.Add(added, c.value, c.delimiter);
        EXPECT_EQ(added, c.add);
        QString addedWithEmpties = c.result;
        str.AddWithEmpties(addedWithEmpties, c.value, c.delimiter);
        EXPECT_EQ(addedWithEmpties, c.addWithEmpties);
    }
}

struct JoinCase {
    QStringList values;
    QString delimiter, join, joinWithEmpties;
};

// The expected results match folding the list through Add and AddWithEmpties, starting from an
// empty result. That is why empties before the first non-empty item leave nothing, while later
// ones add a delimiter: {"", "", "a", ""} gives "a,".
TEST_F(StringUtilsTest, JoinSkipsEmptiesJoinWithEmptiesKeepsThem) {
    const JoinCase cases[] = {
        {{"a", "", "b"}, ",", "a,b", "a,,b"},
        {{"", "a"}, ",", "a", "a"}, // no leading delimiter
        {{"a", ""}, ",", "a", "a,"},
        {{"", "", "a", ""}, ",", "a", "a,"},
        {{}, ",", "", ""},
        {{"x", "y", "z"}, "", "xyz", "xyz"},
        {{"x", "y"}, "; ", "x; y", "x; y"},
    };
    for (const JoinCase& c : cases) {
        // Joined with '|' for the trace only, so that empty items stay visible.
        SCOPED_TRACE(c.values.join('|').toStdString());
        EXPECT_EQ(str.Join(c.values, c.delimiter), c.join);
        EXPECT_EQ(str.JoinWithEmpties(c.values, c.delimiter), c.joinWithEmpties);
    }
}

// A zero or negative count gives an empty string, and so does an empty value at any count.
TEST_F(StringUtilsTest, StringOfRepeatsTheValue) {
    EXPECT_EQ(str.StringOf("ab", 3), "ababab");
    EXPECT_EQ(str.StringOf("-", 1), "-");
    EXPECT_EQ(str.StringOf("ab", 0), "");
    EXPECT_EQ(str.StringOf("ab", -4), "");
    EXPECT_EQ(str.StringOf("", 5), "");
}

// --- splitting -------------------------------------------------------------------------------

struct SplitCase {
    // Text, delimiter and the expected pieces.
    QString value, delimiter;
    QStringList pieces;
};

// Empty pieces are kept, so n matches give n + 1 pieces: even empty text gives one empty piece.
// For "a---b" at "--", the match at index 1 is taken, and the scan goes on from index 3 where "-b"
// holds no match, giving {"a", "-b"}.
TEST_F(StringUtilsTest, SplitGivesOneMorePieceThanMatches) {
    const SplitCase cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"", ",", {""}},
        {"a--b--", "--", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {"abc", ",", {"abc"}},
        {"a---b", "--", {"a", "-b"}}, // matches do not overlap, left to right
        {"aXbxc", "x", {"aXb", "c"}}, // case-sensitive
        {"--", "--", {"", ""}},
        {"a", "abc", {"a"}}, // a delimiter longer than the text never matches
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE((c.value + " at " + c.delimiter).toStdString());
        EXPECT_EQ(str.Split(c.value, c.delimiter), c.pieces);
    }
}

TEST_F(StringUtilsTest, SplitAtAnEmptyDelimiterIsRefused) {
    // An empty delimiter raises EArgumentError rather than returning pieces.
    EXPECT_THROW(str.Split("abc", ""), EArgumentError);
}

// --- arrays ----------------------------------------------------------------------------------

TEST_F(StringUtilsTest, DeleteDropsEveryExactMatchInOrder) {
    // Delete compares exactly, so "A" stays while every "a" goes. The remaining items keep their
    // order, duplicates included, and an absent value gives back an equal list. DeleteEmpties
    // removes only "".
    const QStringList values{"a", "b", "A", "a", "", "c", ""};
    EXPECT_EQ(str.Delete(values, "a"), QStringList({"b", "A", "", "c", ""}));
    EXPECT_EQ(str.Delete(values, "z"), values);
    EXPECT_EQ(str.DeleteEmpties(values), QStringList({"a", "b", "A", "a", "c"}));
    EXPECT_EQ(str.DeleteEmpties({}), QStringList());
}

TEST_F(StringUtilsTest, TotalLengthAndConcatKeepArrayOrder) {
    // TotalLength counts items across the arrays, not characters: 2 + 0 + 1 + 3 = 6. Concat keeps
    // the order of the arrays and of the items within them.
    const QList<QStringList> arrays{{"a", "b"}, {}, {"c"}, {"d", "e", "f"}};
    EXPECT_EQ(str.TotalLength(arrays), 6);
    EXPECT_EQ(str.Concat(arrays), QStringList({"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(str.TotalLength({}), 0);
    EXPECT_EQ(str.Concat({}), QStringList());
}

TEST_F(StringUtilsTest, ArrayAndListConversionsCopy) {
    const QStringList list{"one", "", "three"};
    EXPECT_EQ(str.ToArray(list), list);

    // The null QString in the middle ends up as an item equal to "".
    const std::array<QString, 3> values{QStringLiteral("x"), QString(), QStringLiteral("z")};
    const QStringList fromSpan = str.ToArray(std::span<const QString>(values));
    EXPECT_EQ(fromSpan, QStringList({"x", "", "z"}));

    QStringList strings = str.ToStrings(list);
    EXPECT_EQ(strings, list);
    strings[0] = "changed";
    EXPECT_EQ(list.front(), "one"); // a copy, not a view
}

// --- comparison ------------------------------------------------------------------------------

struct EqCase {
    // Both strings, the case flag and the expected answer.
    QString first, second;
    bool caseSensitive, equal;
};

TEST_F(StringUtilsTest, EqFoldsOnlyAsciiLetters) {
    // With case sensitivity off, only A to Z and a to z are folded. The pair "é" and "É" stays
    // unequal, while non-letters such as '-' and '[' must match exactly. Strings of different
    // length never compare equal.
    const EqCase cases[] = {
        {"abc", "ABC", false, true},
        {"abc", "ABC", true, false},
        {"abc", "abc", true, true},
        {QString::fromUtf8("é"), QString::fromUtf8("É"), false, false},
        {QString::fromUtf8("aé"), QString::fromUtf8("Aé"), false, true},
        {"a-z[", "A-Z[", false, true},
        {"", "", false, true},
        {"a", "", false, false},
        {"ab", "abc", false, false},
    };
    for (const EqCase& c : cases) {
        SCOPED_TRACE((c.first + " / " + c.second).toStdString());
        EXPECT_EQ(str.Eq(c.first, c.second, c.caseSensitive), c.equal);
    }
}

TEST_F(StringUtilsTest, EqOfArrays) {
    // Arrays compare item by item with the same case rule and must have the same length. A
    // difference in the first or the last item is enough to make them unequal. Two arrays that
    // each hold one empty string are equal, unlike two empty arrays.
    EXPECT_TRUE(str.Eq(QStringList{"a", "B"}, QStringList{"A", "b"}, false));
    EXPECT_FALSE(str.Eq(QStringList{"a", "B"}, QStringList{"A", "b"}, true));
    EXPECT_FALSE(str.Eq(QStringList{"a"}, QStringList{"a", "b"}, false));
    EXPECT_FALSE(str.Eq(QStringList{"a", "x"}, QStringList{"a", "y"}, false));
    EXPECT_FALSE(str.Eq(QStringList{"x", "a"}, QStringList{"y", "a"}, false));
    EXPECT_FALSE(str.Eq(QStringList{}, QStringList{}, true)); // two empty arrays differ
    EXPECT_TRUE(str.Eq(QStringList{""}, QStringList{""}, true));
}

// --- whitespace ------------------------------------------------------------------------------

TEST_F(StringUtilsTest, SpaceCompress) {
    // In these cases, blanks, tabs and CR LF pairs are trimmed at both ends. Inside the text, a
    // run of spaces, or of spaces mixed with CR LF, becomes one space, while a lone CR, LF or tab
    // between letters is kept. Non-breaking spaces are never touched.
    const std::pair<QString, QString> cases[] = {
        {"  a\r\n   b", "a b"},
        {"a     b", "a b"},
        {"\t a b \t", "a b"},
        {"a\rb", "a\rb"}, // a lone carriage return stays
        {"a\nb", "a\nb"}, // so does a lone line feed
        {"a\tb", "a\tb"}, // and a tab inside the text
        {"a \r\n b", "a b"},
        {"\r\n\r\n", ""},
        {"", ""},
        {QString::fromUtf8("a\u00a0\u00a0b"), QString::fromUtf8("a\u00a0\u00a0b")}, // not ASCII
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(str.SpaceCompress(value), expected);
    }
}

// --- hexadecimal -----------------------------------------------------------------------------

struct HexCase {
    // Input text and the expected 64-bit result.
    QString text;
    std::int64_t value;
};

TEST_F(StringUtilsTest, HexToInt) {
    // Only hex digits are accepted, in either case, optionally followed by a single H or h.
    // Anything else gives 0 rather than an error: another character, a prefix, a leading space,
    // empty input or a lone H. Values wrap in 64 bits, so sixteen F digits give -1 and a
    // seventeenth leading digit is shifted out, which is why "10000000000000000" gives 0.
    const HexCase cases[] = {
        {"1fh", 31},
        {"1F", 31},
        {"12G4", 0},
        {"", 0},
        {"H", 0},
        {"h", 0},
        {"0x1F", 0}, // no prefix is recognized
        {"ff", 255},
        {"7FFFFFFFFFFFFFFF", std::numeric_limits<std::int64_t>::max()},
        {"FFFFFFFFFFFFFFFF", -1},
        {"1FFFFFFFFFFFFFFFF", -1}, // only the last sixteen digits count
        {"10000000000000000", 0},
        {"1HH", 0}, // only one trailing H is dropped
        {" 1", 0},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(str.HexToInt(c.text), c.value);
    }
}

TEST_F(StringUtilsTest, StringToHexWritesEveryCodeUnit) {
    // Every UTF-16 code unit is written in upper-case hex. Units below 0x100 take two digits (0x01
    // gives "01", 0xE9 gives "E9") and larger ones take four, so the output is not fixed-width per
    // unit.
    EXPECT_EQ(str.StringToHex("AZ"), "415A");
    EXPECT_EQ(str.StringToHex(""), "");
    EXPECT_EQ(str.StringToHex(QString(QChar(0x01))), "01");
    EXPECT_EQ(str.StringToHex(QString::fromUtf8("é")), "E9");
    EXPECT_EQ(str.StringToHex(QString(QChar(0x20AC))), "20AC");
    // A character outside the basic plane is two code units.
    EXPECT_EQ(str.StringToHex(QString::fromUtf8("\U0001F600")), "D83DDE00");
}

// --- quoting ---------------------------------------------------------------------------------

TEST_F(StringUtilsTest, Quoting) {
    // A string is quoted when its first and last characters are both double quotes. A single quote
    // character counts, being both first and last.
    EXPECT_TRUE(str.IsQuoted("\"a\""));
    EXPECT_TRUE(str.IsQuoted("\""));
    EXPECT_TRUE(str.IsQuoted("\"\""));
    EXPECT_FALSE(str.IsQuoted(""));
    EXPECT_FALSE(str.IsQuoted("\"a"));
    EXPECT_FALSE(str.IsQuoted("a\""));

    // With the true flag, text that is already quoted is returned unchanged; with false, the text
    // is always wrapped, even when it is already quoted.
    EXPECT_EQ(str.Quote("\"a b\"", true), "\"a b\"");
    EXPECT_EQ(str.Quote("\"a b\"", false), "\"\"a b\"\"");
    EXPECT_EQ(str.Quote("a b", true), "\"a b\"");
    EXPECT_EQ(str.Quote("a\"b", false), "\"a\"b\""); // inner quotes are not escaped
    EXPECT_EQ(str.Quote("", true), "\"\"");
}

// --- formatting ------------------------------------------------------------------------------

struct FormatCase {
    // A pointer to a const member function, so one table can drive all four formatters.
    QString (TStringUtils::*format)(std::int64_t) const;
    std::int64_t value;
    const char* expected; // with a point as the decimal separator
};

// Bytes and bytes per second step by 1024, while bits per second and metres step by 1000. Values
// below the first step print as whole numbers, and negative values are never scaled. Bytes and
// bits keep up to two decimals with trailing zeros dropped: 1048575 / 1024 = 1023.999 rounds to
// "1024 KB" without moving up to MB. TB is the largest unit, so int64 max gives 8388608 TB. Metres
// keep one decimal: 12345 gives 12.345, shown as "12.3".
const FormatCase kFormatCases[] = {
    {&TStringUtils::FormatBytes, 0, "0 bytes"},
    {&TStringUtils::FormatBytes, 1023, "1023 bytes"},
    {&TStringUtils::FormatBytes, 1024, "1 KB"},
    {&TStringUtils::FormatBytes, 1536, "1.5 KB"},
    {&TStringUtils::FormatBytes, 1048576, "1 MB"},
    {&TStringUtils::FormatBytes, -5000, "-5000 bytes"},
    {&TStringUtils::FormatBytes, 1152, "1.13 KB"}, // 1.125 rounds away from zero
    {&TStringUtils::FormatBytes, 1048575, "1024 KB"},
    {&TStringUtils::FormatBytes, 1073741824LL * 3 / 2, "1.5 GB"},
    {&TStringUtils::FormatBytes, 1099511627776LL, "1 TB"},
    {&TStringUtils::FormatBytes, 1099511627776LL * 2048, "2048 TB"}, // no larger unit
    {&TStringUtils::FormatBytes, std::numeric_limits<std::int64_t>::max(), "8388608 TB"},
    {&TStringUtils::FormatBytes, std::numeric_limits<std::int64_t>::min(),
     "-9223372036854775808 bytes"},
    {&TStringUtils::FormatBitsPerSec, 999, "999 b/s"},
    {&TStringUtils::FormatBitsPerSec, 1000, "1 Kb/s"},
    {&TStringUtils::FormatBitsPerSec, 1024, "1.02 Kb/s"},
    {&TStringUtils::FormatBitsPerSec, 1000000, "1 Mb/s"},
    {&TStringUtils::FormatBitsPerSec, 2500000000LL, "2.5 Gb/s"},
    {&TStringUtils::FormatBitsPerSec, 1000000000000LL, "1 Tb/s"},
    {&TStringUtils::FormatBytesPerSec, 1024, "1 KB/s"},
    {&TStringUtils::FormatBytesPerSec, 100, "100 B/s"},
    {&TStringUtils::FormatBytesPerSec, 1024 * 1024 * 10, "10 MB/s"},
    {&TStringUtils::FormatBytesPerSec, 1073741824LL, "1 GB/s"},
    {&TStringUtils::FormatBytesPerSec, 1099511627776LL, "1 TB/s"},
    {&TStringUtils::FormatMeters, 999, "999 m"},
    {&TStringUtils::FormatMeters, 1500, "1.5 km"},
    {&TStringUtils::FormatMeters, 12345, "12.3 km"},
    {&TStringUtils::FormatMeters, 1000, "1 km"},
    {&TStringUtils::FormatMeters, 1250, "1.3 km"}, // one decimal, half away from zero
    {&TStringUtils::FormatMeters, 1949, "1.9 km"},
    {&TStringUtils::FormatMeters, 1999, "2 km"},
    {&TStringUtils::FormatMeters, -20, "-20 m"},
};

TEST_F(StringUtilsTest, FormattingWithAPoint) {
    // A US English locale fixes the point as the decimal separator for the expected strings.
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ((str.*c.format)(c.value), QString::fromLatin1(c.expected));
    }
}

TEST_F(StringUtilsTest, FormattingUsesTheLocaleDecimalSeparatorAndNoGrouping) {
    LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    // Guards the premise that the German default really uses a comma; without it the replaced
    // strings would test nothing.
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.value);
        // Only the point changes. Values such as "1023 bytes" and "8388608 TB" must stay without
        // digit grouping.
        const QString expected = QString::fromLatin1(c.expected).replace(u'.', u',');
        EXPECT_EQ((str.*c.format)(c.value), expected);
    }
}

} // namespace
