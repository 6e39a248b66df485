// The serializer's hook events: their order, their arguments and the skip flags.
#include "SerializerTestClasses.h"
#include "uDXMLSerializer.h"

#include <gtest/gtest.h>

namespace {

// Gives "-" for a null object. An event about a property that holds no object (Spare) therefore
// logs "-@Spare", while an object without a name logs an empty name, as in "OD @Item".
QString NameOf(QObject* AObject) {
    return AObject ? AObject->objectName() : QStringLiteral("-");
}

// A parent with a named child, one collection item and a string list.
struct TFamily {
    // Names every object so each log entry shows which one an event was for. The single item with
    // FTag 4 makes the collection raise item events and gives the read-back test a value to check.
    TFamily() {
        parent.setObjectName("parent");
        parent.FChild->setObjectName("child");
        parent.FItems->setObjectName("items");
        parent.FLines->setObjectName("lines");
        TChild* item = parent.FItems->Add();
        item->setObjectName("item");
        item->FTag = 4;
        parent.FLines->SetStrings({"x"});
    }
    TParent parent;
};

// Records every event as "Event object@element[:property]".
class SerializerHooks : public ::testing::Test {
protected:
    // Installs one handler per event on AS, and each adds one entry to FLog in the order the
    // serializer raises them. The "before" handlers choose skipping from FSkipObjects (by object
    // name) and FSkipProperties (by property name). Both lists are read at each event, so a test
    // may fill them after calling Record.
    void Record(TDXMLSerializer& AS) {
        AS.SetObjectSerialize([this, &AS](TDXMLSerializer* ASender, QObject* AMain,
                                          QObject* AObject, const QDomElement& ANode, bool& ASkip) {
            EXPECT_EQ(ASender, &AS);
            // The flag arrives false on every call, so a skip chosen for one object never carries
            // over to the next event.
            EXPECT_FALSE(ASkip);
            // Nested objects report the same main object as the root, the one handed to Serialize.
            EXPECT_EQ(AMain, AS.MainObject());
            FLog << "OS " + NameOf(AObject) + "@" + ANode.tagName();
            ASkip = FSkipObjects.contains(NameOf(AObject));
        });
        AS.SetObjectSerialized(
            [this, &AS](TDXMLSerializer* ASender, QObject* AObject, const QDomElement& ANode) {
                EXPECT_EQ(ASender, &AS);
                FLog << "OSd " + NameOf(AObject) + "@" + ANode.tagName();
            });
        AS.SetPropertySerialize([this, &AS](TDXMLSerializer* ASender, QObject* AObject,
                                            const QString& AName, const QDomElement& ANode,
                                            bool& ASkip) {
            EXPECT_EQ(ASender, &AS);
            EXPECT_FALSE(ASkip);
            // When writing, ANode is the element of the object that owns the property ("Root" for
            // Lang). The deserialize handler below is given the property's own element instead
            // ("Lang").
            FLog << "PS " + NameOf(AObject) + "@" + ANode.tagName() + ":" + AName;
            ASkip = FSkipProperties.contains(AName);
        });
        AS.SetPropertySerialized([this, &AS](TDXMLSerializer* ASender, QObject* AObject,
                                             const QString& AName, const QDomElement& ANode) {
            EXPECT_EQ(ASender, &AS);
            FLog << "PSd " + NameOf(AObject) + "@" + ANode.tagName() + ":" + AName;
        });
        AS.SetObjectDeserialize([this, &AS](TDXMLSerializer* ASender, QObject* AMain,
                                            QObject* AObject, const QDomElement& ANode,
                                            bool& ASkip) {
            EXPECT_EQ(ASender, &AS);
            EXPECT_EQ(AMain, AS.MainObject());
            FLog << "OD " + NameOf(AObject) + "@" + ANode.tagName();
            ASkip = FSkipObjects.contains(NameOf(AObject));
        });
        AS.SetObjectDeserialized(
            [this, &AS](TDXMLSerializer* ASender, QObject* AObject, const QDomElement& ANode) {
                EXPECT_EQ(ASender, &AS);
                FLog << "ODd " + NameOf(AObject) + "@" + ANode.tagName();
            });
        AS.SetPropertyDeserialize([this, &AS](TDXMLSerializer* ASender, QObject* AObject,
                                              const QString& AName, const QDomElement& ANode,
                                              bool& ASkip) {
            EXPECT_EQ(ASender, &AS);
            FLog << "PD " + NameOf(AObject) + "@" + ANode.tagName() + ":" + AName;
            ASkip = FSkipProperties.contains(AName);
        });
    }
    // Filled in event order and compared whole, so any extra, missing or reordered event fails a
    // test.
    QStringList FLog;
    QStringList FSkipObjects;
    QStringList FSkipProperties;
};

// The expected list shows the nesting. Each property's PS and PSd enclose the events of the object
// it holds, and an object's OSd comes after all of its properties.
TEST_F(SerializerHooks, SerializeEventsInOrder) {
    TFamily f;
    TDXMLSerializer s(xeUtf8);
    Record(s);
    s.Serialize(&f.parent);
    // clang-format off
    const QStringList expected = {
        "OS parent@Root",
        "PS parent@Root:Lang", "PSd parent@Root:Lang",
        "PS parent@Root:Child",
        "OS child@Child",
        "PS child@Child:Caption", "PSd child@Child:Caption",
        "PS child@Child:Tag", "PSd child@Child:Tag",
        "OSd child@Child",
        "PSd parent@Root:Child",
        "PS parent@Root:Spare", "OS -@Spare", "OSd -@Spare", "PSd parent@Root:Spare",
        // Collections and string lists get no ObjectSerialize, their items do.
        "PS parent@Root:Items",
        "OS item@Item",
        "PS item@Item:Caption", "PSd item@Item:Caption",
        "PS item@Item:Tag", "PSd item@Item:Tag",
        "OSd item@Item",
        "OSd items@Items",
        "PSd parent@Root:Items",
        "PS parent@Root:Lines", "OSd lines@Lines", "PSd parent@Root:Lines",
        "PS parent@Root:Flag", "PSd parent@Root:Flag",
        "OSd parent@Root"};
    // clang-format on
    EXPECT_EQ(FLog, expected);
}

// A skipped object still gets its element and its OSd. None of its properties are visited, so the
// element stays empty.
TEST_F(SerializerHooks, SkippedObjectLeavesAnEmptyElement) {
    TFamily f;
    TDXMLSerializer s(xeUtf8);
    Record(s);
    FSkipObjects = {"child"};
    s.Serialize(&f.parent);
    const QDomElement child = s.XMLDoc().documentElement().firstChildElement("Child");
    ASSERT_FALSE(child.isNull());
    EXPECT_FALSE(child.hasChildNodes());
    EXPECT_TRUE(FLog.contains("OSd child@Child"));
    EXPECT_FALSE(FLog.contains("PS child@Child:Caption"));
}

// A skipped property gets no element but still raises PSd. Names match at any depth, so the
// child's Tag is dropped while its Caption is written.
TEST_F(SerializerHooks, SkippedPropertyHasNoElementButIsAnnounced) {
    TFamily f;
    TDXMLSerializer s(xeUtf8);
    Record(s);
    FSkipProperties = {"Lang", "Tag"};
    s.Serialize(&f.parent);
    const QDomElement root = s.XMLDoc().documentElement();
    EXPECT_TRUE(root.firstChildElement("Lang").isNull());
    EXPECT_TRUE(root.firstChildElement("Child").firstChildElement("Tag").isNull());
    EXPECT_FALSE(root.firstChildElement("Child").firstChildElement("Caption").isNull());
    EXPECT_TRUE(FLog.contains("PSd parent@Root:Lang"));
    EXPECT_TRUE(FLog.contains("PSd child@Child:Tag"));
}

TEST_F(SerializerHooks, DeserializeEventsInOrder) {
    TFamily f;
    TDXMLSerializer s(xeUtf8);
    // Written before Record, so the log holds only the read events.
    s.Serialize(&f.parent);
    TFamily read;
    // The constructor's item is removed, so a count of 1 afterwards proves the item came from the
    // document and was not left over from construction.
    read.parent.FItems->Clear();
    Record(s);
    s.Deserialize(&read.parent);
    // Items read from the document are new objects without a name.
    // clang-format off
    const QStringList expected = {
        "OD parent@Root",
        "PD parent@Lang:Lang",
        "PD parent@Child:Child",
        "OD child@Child",
        "PD child@Caption:Caption", "PD child@Tag:Tag",
        "ODd child@Child",
        // Spare holds no object: announced, then skipped.
        "PD parent@Spare:Spare",
        "PD parent@Items:Items",
        "OD @Item", "PD @Caption:Caption", "PD @Tag:Tag", "ODd @Item",
        "ODd items@Items",
        "PD parent@Lines:Lines", "ODd lines@Lines",
        "PD parent@Flag:Flag",
        "ODd parent@Root"};
    // clang-format on
    EXPECT_EQ(FLog, expected);
    ASSERT_EQ(read.parent.FItems->Count(), 1);
    // The item created while reading took its Tag of 4 from the document.
    EXPECT_EQ(read.parent.FItems->Items(0)->FTag, 4);
}

// The document holds only a Tag element, so Caption gets no PD event at all: reading follows the
// elements present.
TEST_F(SerializerHooks, PropertyHookOnlyForElementsPresent) {
    TDXMLSerializer s(xeUtf8);
    s.LoadFromBytes("<Root><Tag>3</Tag></Root>", QStringLiteral("test"));
    Record(s);
    TChild child;
    child.setObjectName("c");
    s.Deserialize(&child);
    EXPECT_EQ(FLog, (QStringList{"OD c@Root", "PD c@Tag:Tag", "ODd c@Root"}));
    EXPECT_EQ(child.FTag, 3);
}

// Skipping Tag on read keeps the value set beforehand (1), while Caption is still read.
TEST_F(SerializerHooks, SkipOnReadKeepsValues) {
    TDXMLSerializer s(xeUtf8);
    s.LoadFromBytes("<Root><Caption>new</Caption><Tag>3</Tag></Root>", QStringLiteral("test"));
    Record(s);
    FSkipProperties = {"Tag"};
    TChild child;
    child.FTag = 1;
    s.Deserialize(&child);
    EXPECT_EQ(child.FCaption, QStringLiteral("new"));
    EXPECT_EQ(child.FTag, 1);

    // Skipping a whole object on read visits none of its properties, but ODd is still raised.
    FSkipObjects = {"whole"};
    TChild whole;
    whole.setObjectName("whole");
    FLog.clear();
    s.Deserialize(&whole);
    EXPECT_TRUE(whole.FCaption.isEmpty());
    EXPECT_EQ(FLog, (QStringList{"OD whole@Root", "ODd whole@Root"}));
}

// Handlers that only log and never skip must leave the written document exactly the same. The
// non-empty log shows they did run.
TEST_F(SerializerHooks, NoHandlersNoEffect) {
    TFamily f;
    TDXMLSerializer plain(xeUtf8);
    plain.Serialize(&f.parent);
    TDXMLSerializer hooked(xeUtf8);
    Record(hooked);
    hooked.Serialize(&f.parent);
    EXPECT_EQ(hooked.XMLDoc().toString(), plain.XMLDoc().toString());
    EXPECT_FALSE(FLog.isEmpty());
}

} // namespace
