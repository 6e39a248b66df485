// The object serializer: which properties take part, their text, objects, collections, string
// lists, hooks, the document and its errors.
#include "CaseNames.h"
#include "SerializerTestClasses.h"
#include "uDXMLSerializer.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

namespace {

// Names of every child node, not only elements, so a text or comment node would show as "#text" or
// "#comment".
QStringList ChildNames(const QDomNode& ANode) {
    QStringList names;
    for (QDomNode n = ANode.firstChild(); !n.isNull(); n = n.nextSibling())
        names.append(n.nodeName());
    return names;
}

// The EXPECT is not fatal: a missing element gives empty text and the test goes on to its own
// comparison.
QString TextOf(TDXMLSerializer& AS, const QString& AName) {
    const QDomElement e = AS.XMLDoc().documentElement().firstChildElement(AName);
    EXPECT_FALSE(e.isNull()) << AName.toStdString();
    return e.text();
}

// A serializer whose document element holds the given inner XML.
std::unique_ptr<TDXMLSerializer> Loaded(const QString& AInner) {
    auto s = std::make_unique<TDXMLSerializer>(xeUtf8);
    // "test" is the source name that load errors report.
    s->LoadFromBytes(("<Root>" + AInner + "</Root>").toUtf8(), QStringLiteral("test"));
    return s;
}

TEST(SerializerProperties, TakePartInDeclarationOrderSkippingOthers) {
    TKinds object;
    // objectName is a property of every QObject, but it is not in the written list, so it does not
    // take part.
    object.setObjectName(QStringLiteral("not published"));
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    // Other properties of TKinds, such as Fixed, Hidden and Big, are absent from this exact list.
    EXPECT_EQ(ChildNames(s.XMLDoc().documentElement()),
              (QStringList{"Count", "Size", "Small", "Enabled", "Color", "Style", "Ratio", "Stamp",
                           "Text", "Bytes", "Letter", "AnsiLetter", "Value", "Words"}));
}

TEST(SerializerProperties, AncestorsFirst) {
    TGrandChild object;
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    // Properties of base classes are written before those the class itself adds.
    EXPECT_EQ(ChildNames(s.XMLDoc().documentElement()), (QStringList{"Caption", "Tag", "Extra"}));
}

// A value to set on a TKinds property and the exact element text it must serialize to.
struct TWriteCase {
    const char* Property;
    QVariant Value;
    QString Text;
};

void PrintTo(const TWriteCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Property << " as " << CaseQuoted(ACase.Text);
}

class SerializerWrites : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(SerializerWrites, ValueAsText) {
    TKinds object;
    // setProperty fails when the QVariant cannot convert to the property's type, so a bad case
    // stops here.
    ASSERT_TRUE(object.setProperty(GetParam().Property, GetParam().Value));
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    EXPECT_EQ(TextOf(s, QLatin1String(GetParam().Property)), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SerializerWrites,
    ::testing::Values(
        TWriteCase{"Count", 42, "42"}, TWriteCase{"Count", -7, "-7"},
        TWriteCase{"Size", 4000000000u, "4000000000"}, TWriteCase{"Small", -300, "-300"},
        TWriteCase{"Enabled", true, "True"}, TWriteCase{"Enabled", false, "False"},
        TWriteCase{"Color", QVariant::fromValue(TKinds::clBlue), "clBlue"},
        TWriteCase{"Style",
                   QVariant::fromValue(TKinds::TStyles(TKinds::fsBold | TKinds::fsUnderline)),
                   "fsBold,fsUnderline"},
        TWriteCase{"Style", QVariant::fromValue(TKinds::TStyles()), ""},
        TWriteCase{"Ratio", 1.5, "1.5"}, TWriteCase{"Ratio", 1e20, "1E20"},
        TWriteCase{"Text", QStringLiteral("h\u00e9llo <&> world"),
                   QStringLiteral("h\u00e9llo <&> world")},
        TWriteCase{"Bytes", QByteArray("raw"), "raw"},
        TWriteCase{"Letter", QVariant::fromValue(QChar(u'A')), "65"},
        TWriteCase{"Letter", QVariant::fromValue(QChar(0x20AC)), "8364"},
        TWriteCase{"AnsiLetter", QVariant::fromValue('z'), "122"},
        TWriteCase{"Value", QVariant(12), "12"}, TWriteCase{"Value", QVariant(), ""},
        TWriteCase{"Value", QVariant(2.5), "2.5"}, TWriteCase{"Value", QVariant(true), "True"},
        TWriteCase{"Value", QVariant(QStringLiteral("v")), "v"},
        TWriteCase{"Words", QStringList{"a", "b c"}, "a,\"b c\""}));

TEST(SerializerWrites, FloatWithDotUnderACommaLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Checks that the locale really uses a decimal comma, or the test would prove nothing.
    ASSERT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));
    TKinds object;
    object.FRatio = 1.5;
    object.FValue = 0.75;
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    // Floating values, variant ones too, are written with a dot whatever the default locale.
    EXPECT_EQ(TextOf(s, "Ratio"), QStringLiteral("1.5"));
    EXPECT_EQ(TextOf(s, "Value"), QStringLiteral("0.75"));
    TKinds read;
    s.Deserialize(&read);
    EXPECT_DOUBLE_EQ(read.FRatio, 1.5);
    // Puts back the default locale saved at the start, so later tests are not affected.
    QLocale::setDefault(saved);
}

TEST(SerializerWrites, EmptyStringIsAnEmptyElementAndReadsBackEmpty) {
    TParent object;
    object.FLang.clear();
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    const QDomElement lang = s.XMLDoc().documentElement().firstChildElement("Lang");
    ASSERT_FALSE(lang.isNull());
    // An empty string leaves the element with no child nodes at all.
    EXPECT_FALSE(lang.hasChildNodes());
    TParent read;
    // The default must be non-empty, or reading back empty would prove nothing.
    ASSERT_FALSE(read.FLang.isEmpty());
    s.Deserialize(&read);
    // For a string, an element with no child nodes still clears the value, unlike objects and
    // collections.
    EXPECT_TRUE(read.FLang.isEmpty());
}

TEST(SerializerWrites, SerializingTwiceLeavesOneCopy) {
    TParent object;
    object.FItems->Add()->FCaption = QStringLiteral("one");
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    const QString first = s.XMLDoc().toString();
    s.Serialize(&object);
    // A second Serialize replaces the document's content rather than appending to it.
    EXPECT_EQ(s.XMLDoc().toString(), first);
    EXPECT_EQ(s.XMLDoc().documentElement().elementsByTagName("Lang").count(), 1);
}

TEST(SerializerWrites, TextXmlCannotCarryIsDroppedSoTheDocumentReadsBack) {
    TKinds object;
    // A bell character and a lone low surrogate, neither of which XML 1.0 can carry.
    object.FText = QString("bell\x07 and ") + QChar(0xDC00) + "end";
    object.FWords = {QString("a\x01"), "b"};
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    TDXMLSerializer r(xeUtf8);
    ASSERT_NO_THROW(r.LoadFromBytes(s.SaveToBytes(), QStringLiteral("written")));
    TKinds read;
    r.Deserialize(&read);
    // Only the bad characters are dropped: "bell" plus " and " keeps its single space.
    EXPECT_EQ(read.FText, QStringLiteral("bell and end"));
    EXPECT_EQ(read.FWords, (QStringList{"a", "b"}));
}

TEST(SerializerObjects, ReadOnlyObjectIsWrittenAndRead) {
    TParent object;
    // Child is a read-only object property: it is written as a nested element and read into the
    // existing object.
    object.FChild->FCaption = QStringLiteral("inner");
    object.FChild->FTag = 9;
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    const QDomElement child = s.XMLDoc().documentElement().firstChildElement("Child");
    EXPECT_EQ(ChildNames(child), (QStringList{"Caption", "Tag"}));
    EXPECT_EQ(child.firstChildElement("Caption").text(), QStringLiteral("inner"));

    TParent read;
    s.Deserialize(&read);
    EXPECT_EQ(read.FChild->FCaption, QStringLiteral("inner"));
    EXPECT_EQ(read.FChild->FTag, 9);
}

TEST(SerializerObjects, EmptyObjectPropertyIsAnEmptyElementAndSkippedOnRead) {
    TParent object;
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    // A null object property is still written, as an element with no children.
    const QDomElement spare = s.XMLDoc().documentElement().firstChildElement("Spare");
    ASSERT_FALSE(spare.isNull());
    EXPECT_FALSE(spare.hasChildNodes());

    // The Spare element has content, and the Flag element after it checks that reading goes on
    // past it.
    auto loaded = Loaded("<Spare><Caption>x</Caption></Spare><Flag>False</Flag>");
    TParent read;
    loaded->Deserialize(&read);
    // With no object to read into, the element is skipped rather than an object being made.
    EXPECT_EQ(read.FSpare, nullptr);
    EXPECT_FALSE(read.FFlag);
}

TEST(SerializerCollections, ItemsAreWrittenAndReadInOrder) {
    TParent object;
    object.FItems->Add()->FCaption = QStringLiteral("first");
    TChild* second = object.FItems->Add();
    second->FCaption = QStringLiteral("second");
    second->FTag = 2;
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    const QDomElement items = s.XMLDoc().documentElement().firstChildElement("Items");
    // Every item is an element named Item, in collection order.
    EXPECT_EQ(ChildNames(items), (QStringList{"Item", "Item"}));
    EXPECT_EQ(items.lastChildElement("Item").firstChildElement("Tag").text(), QStringLiteral("2"));

    TParent read;
    s.Deserialize(&read);
    ASSERT_EQ(read.FItems->Count(), 2);
    EXPECT_EQ(read.FItems->Items(0)->FCaption, QStringLiteral("first"));
    EXPECT_EQ(read.FItems->Items(1)->FCaption, QStringLiteral("second"));
    EXPECT_EQ(read.FItems->Items(1)->FTag, 2);
}

// Items are made from child nodes, not elements named Item, so the comment and the Other element
// each add one.
TEST(SerializerCollections, EveryChildNodeMakesAnItemACommentToo) {
    auto s = Loaded("<Items><Item><Tag>1</Tag></Item><!-- note --><Other><Tag>3</Tag></Other>"
                    "</Items>");
    TParent read;
    s->Deserialize(&read);
    ASSERT_EQ(read.FItems->Count(), 3);
    EXPECT_EQ(read.FItems->Items(0)->FTag, 1);
    EXPECT_EQ(read.FItems->Items(1)->FTag, 0); // the comment's item keeps its defaults
    EXPECT_EQ(read.FItems->Items(2)->FTag, 3);
}

TEST(SerializerCollections, ReadingAppendsToExistingItems) {
    auto s = Loaded("<Items><Item><Tag>5</Tag></Item></Items>");
    TParent read;
    // Reading does not clear the collection: the item read is appended after Tag 4.
    read.FItems->Add()->FTag = 4;
    s->Deserialize(&read);
    ASSERT_EQ(read.FItems->Count(), 2);
    EXPECT_EQ(read.FItems->Items(0)->FTag, 4);
    EXPECT_EQ(read.FItems->Items(1)->FTag, 5);
    // An index past the end throws EArgumentError.
    EXPECT_THROW(read.FItems->Items(2), EArgumentError);
}

TEST(SerializerStrings, StringListObjectAsCommaText) {
    TParent object;
    object.FLines->SetStrings({"alpha", "beta gamma", ""});
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    // The empty last string leaves a trailing comma, and "beta gamma" is quoted for its space.
    EXPECT_EQ(TextOf(s, "Lines"), QStringLiteral("alpha,\"beta gamma\","));
    TParent read;
    s.Deserialize(&read);
    // The trailing comma reads back as the empty last string.
    EXPECT_EQ(read.FLines->Strings(), object.FLines->Strings());
}

TEST(SerializerStrings, StringListAsMainObject) {
    TDStrings lines;
    lines.SetStrings({"a", "b"});
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&lines);
    // A string list given as the main object writes its comma text directly into the document
    // element.
    EXPECT_EQ(s.XMLDoc().documentElement().text(), QStringLiteral("a,b"));
    TDStrings read;
    s.Deserialize(&read);
    EXPECT_EQ(read.Strings(), lines.Strings());
}

// A property, the text of its element, and the value it must read as.
struct TReadCase {
    const char* Property;
    const char* Text;
    QVariant Expected;
};

void PrintTo(const TReadCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Property << " from " << CaseQuoted(ACase.Text);
}

class SerializerReads : public ::testing::TestWithParam<TReadCase> {};

TEST_P(SerializerReads, TextIntoValue) {
    const TReadCase& c = GetParam();
    // The text goes in as raw markup, so entities such as &amp; are parsed by the XML reader.
    auto s = Loaded(
        QStringLiteral("<%1>%2</%1>").arg(QLatin1String(c.Property), QString::fromUtf8(c.Text)));
    TKinds object;
    s->Deserialize(&object);
    const QVariant value = object.property(c.Property);
    // Doubles are compared with a tolerance; every other value must equal exactly.
    if (c.Expected.metaType().id() == QMetaType::Double) {
        EXPECT_DOUBLE_EQ(value.toDouble(), c.Expected.toDouble());
    } else {
        EXPECT_EQ(value, c.Expected) << value.toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SerializerReads,
    ::testing::Values(TReadCase{"Count", "42", 42}, TReadCase{"Count", " -17 ", -17},
                      TReadCase{"Size", "4000000000", 4000000000u},
                      TReadCase{"Small", "-32768", QVariant::fromValue(short(-32768))},
                      TReadCase{"Enabled", "False", false}, TReadCase{"Enabled", "True", true},
                      TReadCase{"Enabled", "true", true},
                      TReadCase{"Color", "clGreen", QVariant::fromValue(TKinds::clGreen)},
                      TReadCase{
                          "Style", "fsItalic,fsBold",
                          QVariant::fromValue(TKinds::TStyles(TKinds::fsBold | TKinds::fsItalic))},
                      TReadCase{"Style", "[fsUnderline]",
                                QVariant::fromValue(TKinds::TStyles(TKinds::fsUnderline))},
                      TReadCase{"Style", "", QVariant::fromValue(TKinds::TStyles())},
                      TReadCase{"Ratio", "2.25", 2.25}, TReadCase{"Ratio", "1E-5", 1e-5},
                      TReadCase{"Text", "  padded  ", QStringLiteral("  padded  ")},
                      TReadCase{"Text", "a &amp; b", QStringLiteral("a & b")},
                      TReadCase{"Bytes", "raw", QByteArray("raw")},
                      TReadCase{"Letter", "66", QVariant::fromValue(QChar(u'B'))},
                      TReadCase{"AnsiLetter", "200", QVariant::fromValue(char(200))},
                      TReadCase{"Value", "abc", QVariant(QStringLiteral("abc"))},
                      TReadCase{"Words", "x, \"y z\" w", QStringList{"x", "y z", "w"}}));

TEST(SerializerReads, VariantKeepsTheKindItHolds) {
    auto s = Loaded("<Value>2.5</Value><Ratio>3</Ratio>");
    TKinds number;
    number.FValue = 1.0;
    // A variant holding a double reads "2.5" as a double.
    s->Deserialize(&number);
    EXPECT_EQ(number.FValue.metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(number.FValue.toDouble(), 2.5);

    TKinds text;
    text.FValue = QStringLiteral("old");
    // A variant holding a string reads the same text as a string.
    s->Deserialize(&text);
    EXPECT_EQ(text.FValue, QVariant(QStringLiteral("2.5")));

    TKinds stamp;
    stamp.FValue = QDateTime::currentDateTime();
    auto st = Loaded("<Value>2024-05-06T07:08:09.010Z</Value>");
    // A variant holding a date and time reads the ISO text as one; compared in UTC.
    st->Deserialize(&stamp);
    EXPECT_EQ(stamp.FValue.toDateTime().toUTC(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::UTC));
}

TEST(SerializerReads, DateTimeProperty) {
    TKinds object;
    object.FStamp = QDateTime(QDate(2023, 2, 3), QTime(4, 5, 6, 7), Qt::UTC);
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);
    TKinds read;
    s.Deserialize(&read);
    // The same instant comes back, but in local time rather than UTC.
    EXPECT_EQ(read.FStamp.toUTC(), object.FStamp);
    EXPECT_EQ(read.FStamp.timeSpec(), Qt::LocalTime);
}

TEST(SerializerReads, MissingElementsKeepDefaultsAndUnknownOnesAreIgnored) {
    // Nothing is not a TKinds property; only Count is given.
    auto s = Loaded("<Nothing>1</Nothing><Count>3</Count>");
    TKinds object;
    object.FText = QStringLiteral("keep");
    s->Deserialize(&object);
    EXPECT_EQ(object.FCount, 3);
    // Enabled and Text have no elements, so they keep what they held: Enabled's default and the
    // text set above.
    EXPECT_TRUE(object.FEnabled);
    EXPECT_EQ(object.FText, QStringLiteral("keep"));
}

TEST(SerializerReads, FirstOfTwoElementsWins) {
    auto s = Loaded("<Count>1</Count><Count>2</Count>");
    TKinds object;
    s->Deserialize(&object);
    // The second Count element is not read.
    EXPECT_EQ(object.FCount, 1);
}

TEST(SerializerReads, ReadOnlyAndUnstoredPropertiesAreNotRead) {
    auto s = Loaded("<Fixed>changed</Fixed><Hidden>changed</Hidden><Big>5</Big>");
    TKinds object;
    s->Deserialize(&object);
    // Fixed is read-only and Hidden is not stored, so neither takes the document's text; Big stays
    // 0.
    EXPECT_EQ(object.FFixed, QStringLiteral("fixed"));
    EXPECT_TRUE(object.FHidden.isEmpty());
    EXPECT_EQ(object.FBig, 0);
}

TEST(SerializerReads, AnElementWithoutChildNodesReadsNothing) {
    auto s = Loaded("<Child/><Items/>");
    TParent object;
    object.FChild->FTag = 7;
    s->Deserialize(&object);
    // An object or collection element with no child nodes leaves the object as it was, unlike an
    // empty string element.
    EXPECT_EQ(object.FChild->FTag, 7);
    EXPECT_EQ(object.FItems->Count(), 0);
}

TEST(SerializerReads, AnyDocumentElementNameIsAccepted) {
    TDXMLSerializer s(xeUtf8);
    // The document element's name is not checked when reading.
    s.LoadFromBytes("<Anything><Count>8</Count></Anything>", QStringLiteral("test"));
    TKinds object;
    s.Deserialize(&object);
    EXPECT_EQ(object.FCount, 8);
}

// A property and text that reading it must refuse.
struct TBadCase {
    const char* Property;
    const char* Text;
};

void PrintTo(const TBadCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Property << " from " << CaseQuoted(ACase.Text);
}

class SerializerRejects : public ::testing::TestWithParam<TBadCase> {};

// The conversion error's message must name the property whose text was bad.
TEST_P(SerializerRejects, WithAConversionErrorNamingTheProperty) {
    auto s = Loaded(QStringLiteral("<%1>%2</%1>")
                        .arg(QLatin1String(GetParam().Property), QLatin1String(GetParam().Text)));
    TKinds object;
    try {
        s->Deserialize(&object);
        FAIL() << "no error for " << GetParam().Text;
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String(GetParam().Property)))
            << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    BadTexts, SerializerRejects,
    ::testing::Values(TBadCase{"Enabled", "yes"}, TBadCase{"Enabled", ""}, TBadCase{"Enabled", "1"},
                      TBadCase{"Count", "abc"}, TBadCase{"Count", "12x"}, TBadCase{"Count", ""},
                      TBadCase{"Count", "99999999999"}, TBadCase{"Small", "40000"},
                      TBadCase{"Size", "-1"}, TBadCase{"Ratio", "1,5"}, TBadCase{"Ratio", "abc"},
                      TBadCase{"Color", "clPurple"}, TBadCase{"Style", "fsBold,fsStrike"},
                      TBadCase{"Letter", "70000"}, TBadCase{"Letter", "A"},
                      TBadCase{"AnsiLetter", "256"}, TBadCase{"Stamp", "yesterday"}));

TEST(SerializerRejects, ReadingStopsAtTheBadValueKeepingWhatWasRead) {
    // Count, Enabled and Text are read in declaration order, so the error at Enabled comes after
    // Count is set and before Text is read.
    auto s = Loaded("<Count>5</Count><Enabled>yes</Enabled><Text>late</Text>");
    TKinds object;
    object.FText = QStringLiteral("early");
    EXPECT_THROW(s->Deserialize(&object), EConvertError);
    EXPECT_EQ(object.FCount, 5);
    EXPECT_EQ(object.FText, QStringLiteral("early"));
}

TEST(SerializerRejects, ElementsWhereTextBelongs) {
    // Child elements where text belongs raise an XML error rather than a conversion error.
    auto s = Loaded("<Count><Inner>1</Inner></Count>");
    TKinds object;
    EXPECT_THROW(s->Deserialize(&object), EXmlError);
}

TEST(SerializerDocument, NewDocumentDeclaresItsEncoding) {
    struct {
        TDXMLEncoding Encoding;
        const char* Name;
    } cases[] = {{xeUtf8, "UTF-8"}, {xeUnicode, "Unicode"}, {xeUnknown, ""}};
    for (const auto& c : cases) {
        TDXMLSerializer s(c.Encoding);
        EXPECT_EQ(s.EncodingAsStr(), QLatin1String(c.Name));
        const QDomNode first = s.XMLDoc().firstChild();
        ASSERT_TRUE(first.isProcessingInstruction());
        const QString data = first.toProcessingInstruction().data();
        EXPECT_TRUE(data.contains(QLatin1String("version=\"1.0\"")));
        EXPECT_EQ(data.contains(QLatin1String("encoding")), c.Encoding != xeUnknown);
        if (c.Encoding != xeUnknown) {
            EXPECT_TRUE(data.contains(QStringLiteral("encoding=\"%1\"").arg(c.Name)));
        }
        // A new document already holds a declaration and a Root element.
        EXPECT_EQ(s.XMLDoc().documentElement().tagName(), QStringLiteral("Root"));
    }
}

TEST(SerializerDocument, ChangingEncodingLaterChangesOnlyItsName) {
    TDXMLSerializer s(xeUtf8);
    s.SetEncoding(xeUnicode);
    EXPECT_EQ(s.Encoding(), xeUnicode);
    EXPECT_EQ(s.EncodingAsStr(), QStringLiteral("Unicode"));
    // The saved declaration and bytes stay UTF-8; only the reported encoding changes.
    EXPECT_TRUE(s.SaveToBytes().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST(SerializerDocument, UnicodeDocumentIsUtf16AndReadsBack) {
    TKinds object;
    object.FText = QStringLiteral("\u00fcber \u20ac");
    TDXMLSerializer s(xeUnicode);
    s.Serialize(&object);
    const QByteArray data = s.SaveToBytes();
    ASSERT_GE(data.size(), 2);
    // A Unicode document is saved as UTF-16 with the little-endian byte order mark FF FE.
    EXPECT_EQ(quint8(data[0]), 0xFF);
    EXPECT_EQ(quint8(data[1]), 0xFE);
    // A serializer made for UTF-8 still loads it: the encoding is taken from the loaded bytes.
    TDXMLSerializer r(xeUtf8);
    r.LoadFromBytes(data, QStringLiteral("utf16"));
    TKinds read;
    r.Deserialize(&read);
    EXPECT_EQ(read.FText, object.FText);
}

TEST(SerializerDocument, WrittenDeclarationIsTheSerializersOwnWhateverWasLoaded) {
    // A loaded declaration says what the loaded bytes were, not what the next save writes.
    struct {
        TDXMLEncoding Encoding;
        QByteArray Loaded;
        QByteArray Written;
    } cases[] = {
        {xeUnknown, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\"?>\n"},
        {xeUnknown, "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?>\n"},
        {xeUtf8, "<?xml version='1.0' encoding='ISO-8859-1' standalone='yes'?>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        {xeUtf8, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        {xeUtf8, "", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
    };
    for (const auto& c : cases) {
        TDXMLSerializer s(c.Encoding);
        s.LoadFromBytes(c.Loaded + "\n<Root><Count>1</Count></Root>", QStringLiteral("test"));
        const QByteArray written = s.SaveToBytes();
        // Saved documents are indented by two spaces and end with a newline; a loaded standalone
        // attribute is not written.
        EXPECT_EQ(written, c.Written + "<Root>\n  <Count>1</Count>\n</Root>\n")
            << c.Loaded.toStdString();
    }
}

TEST(SerializerDocument, NodeIsTakenOnceAndCanBeChosen) {
    TDXMLSerializer s(xeUtf8);
    // Before the first Serialize there is no node to write under.
    EXPECT_TRUE(s.Node().isNull());
    TChild child;
    child.FTag = 1;
    s.Serialize(&child);
    EXPECT_EQ(s.Node(), s.XMLDoc().documentElement());

    // Written under a chosen element, the rest of the document stays.
    QDomElement root = s.XMLDoc().documentElement();
    QDomElement section = s.XMLDoc().createElement("Section");
    root.appendChild(section);
    // Serialize and Deserialize now both work under this element instead of the document element.
    s.SetNode(section);
    child.FTag = 2;
    s.Serialize(&child);
    EXPECT_EQ(root.firstChildElement("Tag").text(), QStringLiteral("1"));
    EXPECT_EQ(section.firstChildElement("Tag").text(), QStringLiteral("2"));
    TChild read;
    s.Deserialize(&read);
    EXPECT_EQ(read.FTag, 2);
    // The last object given to Deserialize becomes the main object.
    EXPECT_EQ(s.MainObject(), &read);
}

TEST(SerializerDocument, EmptyMainObjectDoesNothing) {
    TDXMLSerializer s(xeUtf8);
    TChild child;
    s.Serialize(&child);
    const QString before = s.XMLDoc().toString();
    // Null objects change nothing in the document, but leave MainObject null afterwards.
    s.Serialize(nullptr);
    s.Deserialize(nullptr);
    EXPECT_EQ(s.XMLDoc().toString(), before);
    EXPECT_EQ(s.MainObject(), nullptr);
}

TEST(SerializerDocument, MalformedTextIsAnXmlErrorNamingTheSource) {
    TDXMLSerializer s(xeUtf8);
    try {
        s.LoadFromBytes("<Root><Open></Root>", QStringLiteral("broken.xml"));
        FAIL() << "accepted malformed XML";
    } catch (const EXmlError& e) {
        // The error names the source given to LoadFromBytes.
        EXPECT_TRUE(e.Message().contains(QLatin1String("broken.xml"))) << e.Message().toStdString();
    }
}

// Every kind goes through saved bytes and a second serializer, not just the DOM in memory.
TEST(SerializerRoundTrip, EveryKindSurvivesTheDocument) {
    TKinds object;
    object.FCount = -12345;
    object.FSize = 77;
    object.FSmall = 12;
    object.FEnabled = false;
    object.FColor = TKinds::clBlue;
    object.FStyle = TKinds::fsItalic | TKinds::fsUnderline;
    object.FRatio = -0.1;
    object.FStamp = QDateTime(QDate(2021, 11, 12), QTime(13, 14, 15, 16), Qt::UTC);
    // A line break and markup characters in text, and quotes and an empty item in the list, must
    // all survive the round trip.
    object.FText = QStringLiteral("line one\nline two & <three>");
    object.FBytes = "bytes";
    // A letter past Latin-1.
    object.FLetter = QChar(0x3A9);
    object.FAnsiLetter = 'Q';
    object.FValue = QStringLiteral("variant");
    object.FWords = {"one", "two words", "with \"quote\"", ""};
    TDXMLSerializer s(xeUtf8);
    s.Serialize(&object);

    TDXMLSerializer r(xeUtf8);
    r.LoadFromBytes(s.SaveToBytes(), QStringLiteral("round trip"));
    TKinds read;
    r.Deserialize(&read);
    EXPECT_EQ(read.FCount, object.FCount);
    EXPECT_EQ(read.FSize, object.FSize);
    EXPECT_EQ(read.FSmall, object.FSmall);
    EXPECT_EQ(read.FEnabled, object.FEnabled);
    EXPECT_EQ(read.FColor, object.FColor);
    EXPECT_EQ(read.FStyle, object.FStyle);
    EXPECT_DOUBLE_EQ(read.FRatio, object.FRatio);
    // Compared in UTC, since reading gives back local time.
    EXPECT_EQ(read.FStamp.toUTC(), object.FStamp);
    EXPECT_EQ(read.FText, object.FText);
    EXPECT_EQ(read.FBytes, object.FBytes);
    EXPECT_EQ(read.FLetter, object.FLetter);
    EXPECT_EQ(read.FAnsiLetter, object.FAnsiLetter);
    EXPECT_EQ(read.FValue, object.FValue);
    EXPECT_EQ(read.FWords, object.FWords);
}

} // namespace
