/*
 * Tests how TVersionFile reads and writes its XML. It checks which documents load, and which fail
 * with which exception type. It also checks that a failed load leaves earlier values untouched,
 * and that saving writes the elements in a fixed order and round-trips text that needs escaping.
 * Load maps each exception type to an Outcome so the case table can name the expected failure.
 */
#include "QtPrinters.h"
#include "uVersionFile.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// One value for success and one for each exception type these cases end with.
enum class Outcome { Loaded, NotXml, Missing, NotANumber };

struct LoadCase {
    const char* Name;
    QByteArray Document;
    Outcome Expected;
    // The defaults let failing cases give only the first three fields.
    QString Version = {}; // text form when loaded
    QString Description = {};
    QString FollowURL = {};
};

void PrintTo(const LoadCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Name;
}

// The document is taken by value because QBuffer wraps a non-const byte array, which it then reads
// in place.
Outcome Load(TVersionFile& AFile, QByteArray ADocument) {
    QBuffer buffer(&ADocument);
    buffer.open(QIODevice::ReadOnly);
    // Malformed XML, a missing element and an unparsable number each raise their own exception
    // type.
    try {
        AFile.LoadFromStream(buffer);
        return Outcome::Loaded;
    } catch (const EXmlError&) {
        return Outcome::NotXml;
    } catch (const EVersionFileError&) {
        return Outcome::Missing;
    } catch (const EConvertError&) {
        return Outcome::NotANumber;
    }
}

// The four version numbers in writing order, reused inside several documents.
const QByteArray Numbers = "<Major>3</Major><Minor>5</Minor><Release>0</Release><Build>12</Build>";

class VersionFileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(VersionFileLoad, ReadsTheFormatOrFailsWithoutChangingTheValues) {
    const LoadCase& c = GetParam();
    TVersionFile file;
    // A known description, together with the default version 0.0.0 build 0, shows that a failed
    // load changed nothing.
    file.SetDescription("before");
    EXPECT_EQ(Load(file, c.Document), c.Expected);
    if (c.Expected != Outcome::Loaded) {
        EXPECT_EQ(AppVersionToStr(file.Version()), "0.0.0 build 0");
        EXPECT_EQ(file.Description(), "before");
        return;
    }
    EXPECT_EQ(AppVersionToStr(file.Version()), c.Version);
    EXPECT_EQ(file.Description(), c.Description);
    EXPECT_EQ(file.FollowURL(), c.FollowURL);
}

// The cases show that the root name is free and that spaces around a number are accepted.
// Description and FollowURL may be absent or empty, but Version must be a direct child of the
// root. 4294967296 is 2^32, one beyond the 32-bit range, so it must fail as not a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionFileLoad,
    ::testing::Values(
        LoadCase{"complete",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Info><Version>" + Numbers +
                     "</Version><Description>Faster switching</Description>"
                     "<FollowURL>https://example.com/new</FollowURL></Info>",
                 Outcome::Loaded, "3.5.0 build 12", "Faster switching", "https://example.com/new"},
        LoadCase{"optional parts missing, any root name",
                 "<Release><Version>" + Numbers + "</Version></Release>", Outcome::Loaded,
                 "3.5.0 build 12", "", ""},
        LoadCase{"empty optional parts, numbers with spaces",
                 "<Info><Version><Major> 3 </Major><Minor>5</Minor><Release>0</Release>"
                 "<Build>12</Build></Version><Description/><FollowURL></FollowURL></Info>",
                 Outcome::Loaded, "3.5.0 build 12", "", ""},
        LoadCase{"no Minor",
                 "<Info><Version><Major>3</Major><Release>0</Release><Build>1</Build>"
                 "</Version></Info>",
                 Outcome::Missing},
        LoadCase{"no Version", "<Info><Description>x</Description></Info>", Outcome::Missing},
        LoadCase{"Version not under the root",
                 "<Info><Other><Version>" + Numbers + "</Version></Other></Info>",
                 Outcome::Missing},
        LoadCase{"not XML", "<html><body>Not found", Outcome::NotXml},
        LoadCase{"empty", "", Outcome::NotXml},
        LoadCase{"a letter in a number",
                 "<Info><Version><Major>3</Major><Minor>5</Minor><Release>0</Release>"
                 "<Build>x1</Build></Version></Info>",
                 Outcome::NotANumber},
        LoadCase{"number beyond 32 bits",
                 "<Info><Version><Major>4294967296</Major><Minor>5</Minor><Release>0</Release>"
                 "<Build>1</Build></Version></Info>",
                 Outcome::NotANumber}));

TEST(VersionFile, WritesTheFormatInOrderAndReadsItBack) {
    TVersionFile written;
    written.SetVersion(MakeAppVersion(3, 4, 5, 6));
    // Umlauts, an ampersand and angle brackets, plus an ampersand in the URL, must be escaped on
    // writing and restored on reading.
    written.SetDescription(QString::fromUtf8("Neu: Profile für Büros & <Labore>"));
    written.SetFollowURL("https://example.com/?a=1&b=2");
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    written.SaveToStream(out);

    // The declaration and the root tag must each end a line.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Info>\n"))
        << bytes.data();
    QStringList order;
    // Records where each tag first appears. If the list is unchanged after a numeric sort, the
    // tags come in this order, and a -1 would mean a tag was absent.
    for (const char* name : {"<Info>", "<Version>", "<Major>", "<Minor>", "<Release>", "<Build>",
                             "<Description>", "<FollowURL>"})
        order.append(QString::number(bytes.indexOf(name)));
    QStringList sorted = order;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& A, const QString& B) { return A.toInt() < B.toInt(); });
    EXPECT_EQ(order, sorted);
    EXPECT_FALSE(order.contains("-1"));

    TVersionFile read;
    EXPECT_EQ(Load(read, bytes), Outcome::Loaded);
    EXPECT_EQ(AppVersionToStr(read.Version()), "3.4.5 build 6");
    EXPECT_EQ(read.Description(), written.Description());
    EXPECT_EQ(read.FollowURL(), written.FollowURL());
}

} // namespace
