// The translation tree: nodes, lists, lookups by name, ownership and freeing.
#include "Localizer.Objects.h"

#include <gtest/gtest.h>

namespace {

// A node that counts its own destruction.
class TCountedNode : public TLObjectImpl {
public:
    // Holds a reference to a counter owned by the test, which the destructor increments once per
    // freed node.
    explicit TCountedNode(int& ACounter) : FCounter(ACounter) {}
    ~TCountedNode() override { ++FCounter; }

private:
    int& FCounter;
};

// AddObject creates the node inside the list and returns it; the name is set only afterwards.
TLObject* AddNamed(TLObjectList& AList, const QString& AName) {
    TLObject* node = AList.AddObject();
    node->SetName(AName);
    return node;
}

TEST(TranslationTree, LookupsAreExactCaseSensitiveAndFindTheFirstOfTwins) {
    TLObjectImpl root;
    TLObject* first = AddNamed(*root.Objects(), "Main");
    TLObject* second = AddNamed(*root.Objects(), "Main");
    TLObject* lower = AddNamed(*root.Objects(), "main");
    // This empty-named node sits at index 3, which is what the lookup of "" below must return.
    AddNamed(*root.Objects(), "");
    struct Case {
        QString Name;
        TLObject* Expected;
    };
    // Case differences, a prefix and a trailing space all miss, so matching is exact.
    const Case cases[] = {
        {"Main", first}, {"main", lower}, {"MAIN", nullptr}, {"Mai", nullptr}, {"Main ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(root.FindObject(c.Name), c.Expected);
        EXPECT_EQ(root.Objects()->Find(c.Name), c.Expected);
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(root.FindObject(""), root.Objects()->Items(3));
    EXPECT_EQ(root.Objects()->Count(), 4);
    // Indexes past either end return nullptr instead of failing.
    EXPECT_EQ(root.Objects()->Items(4), nullptr);
    EXPECT_EQ(root.Objects()->Items(-1), nullptr);
}

TEST(TranslationTree, LookupsFollowRenamesAfterTheNodeWasAdded) {
    TLObjectImpl root;
    TLObject* a = AddNamed(*root.Objects(), "a");
    TLObject* b = AddNamed(*root.Objects(), "b");
    EXPECT_EQ(root.FindObject("a"), a);
    // Lookups use each node's current name, so renaming after adding is seen at once.
    b->SetName("a"); // now a twin of the first: the first still wins
    EXPECT_EQ(root.FindObject("a"), a);
    EXPECT_EQ(root.FindObject("b"), nullptr);
    a->SetName("c");
    // Once the first node is renamed to "c", the former twin is the first node named "a".
    EXPECT_EQ(root.FindObject("a"), b);
    EXPECT_EQ(root.FindObject("c"), a);
    root.Objects()->Clear();
    EXPECT_EQ(root.FindObject("a"), nullptr);
    EXPECT_EQ(root.FindObject("c"), nullptr);
}

TEST(TranslationTree, AddingSetsTheParentToTheListsOwnerNode) {
    TLObjectImpl root;
    TLObject* child = root.AddObject();
    EXPECT_EQ(child->Parent(), &root);
    EXPECT_EQ(root.Objects()->Items(0), child);

    // MakeObject builds a node without adding it anywhere, so the root still has one child.
    std::unique_ptr<TLObject> detached = root.MakeObject();
    EXPECT_EQ(detached->Parent(), nullptr) << "a made node belongs to nobody";
    EXPECT_EQ(root.Objects()->Count(), 1);
    // Adding to a node's list sets the added node's parent to that list's owner node.
    TLObject* added = child->Objects()->Add(std::move(detached));
    EXPECT_EQ(added->Parent(), child);
    EXPECT_EQ(child->Objects()->Count(), 1);

    // The engine's list of forms has no owner node: its nodes stay roots.
    TLObjectListImpl forms(nullptr);
    std::unique_ptr<TLObject> form = root.MakeObject();
    form->SetParent(&root);
    // A list with no owner node sets the parent to nullptr, even though the node had been given
    // the root as parent before.
    EXPECT_EQ(forms.Add(std::move(form))->Parent(), nullptr);
    EXPECT_EQ(forms.AddObject()->Parent(), nullptr);
}

TEST(TranslationTree, ClearFreesEveryNodeAndEverythingBelow) {
    int freed = 0;
    TLObjectListImpl forms(nullptr);
    TLObject* a = forms.Add(std::make_unique<TCountedNode>(freed));
    TLObject* b = a->Objects()->Add(std::make_unique<TCountedNode>(freed));
    b->Objects()->Add(std::make_unique<TCountedNode>(freed));
    b->Objects()->Add(std::make_unique<TCountedNode>(freed));
    forms.Add(std::make_unique<TCountedNode>(freed));
    // Properties on a node make no difference to freeing it.
    a->Props().insert("Caption", "A");
    forms.Clear();
    // Five counted nodes were freed: a, b, the two under b, and the second top-level node.
    EXPECT_EQ(freed, 5);
    EXPECT_EQ(forms.Count(), 0);
    EXPECT_EQ(forms.Find(""), nullptr);
}

TEST(TranslationTree, FreeingANodeFreesItsSubtree) {
    int freed = 0;
    {
        TLObjectImpl root;
        TLObject* child = root.Objects()->Add(std::make_unique<TCountedNode>(freed));
        child->Objects()->Add(std::make_unique<TCountedNode>(freed));
        // The made node is in no list; its child is freed when the unique_ptr goes out of scope.
        // The count reaches 3 because the plain TLObjectImpl nodes are not counted.
        std::unique_ptr<TLObject> made = root.MakeObject();
        made->Objects()->Add(std::make_unique<TCountedNode>(freed));
    }
    EXPECT_EQ(freed, 3);
}

TEST(TranslationTree, AVeryDeepTreeIsFreedWithoutExhaustingTheStack) {
    int freed = 0;
    auto root = std::make_unique<TLObjectImpl>();
    TLObject* node = root.get();
    // A chain 200000 levels deep; freeing it one recursive destructor per level would need that
    // many stack frames.
    constexpr int depth = 200000;
    for (int i = 0; i < depth; ++i)
        node = node->Objects()->Add(std::make_unique<TCountedNode>(freed));
    // The root is a plain node and is not counted, so exactly depth counted nodes are expected.
    root.reset();
    EXPECT_EQ(freed, depth);
}

} // namespace
