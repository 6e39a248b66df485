// Component names, owners, creation order, published properties and the loaded state.
#include "QtPrinters.h"
#include "TestApp.h"
#include "UiSampleForm.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a freshly built TUiSampleForm, whose constructor creates all its components and
// calls Loaded.
class ComponentsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }
    TUiSampleForm Form;
};

// Object names in list order, so comparing against a QStringList checks both membership and order.
QStringList NamesOf(const QList<QObject*>& AObjects) {
    QStringList names;
    for (QObject* object : AObjects)
        names << object->objectName();
    return names;
}

// Names of the properties that PublishedProperties returns for a class, in the order it returns
// them.
QStringList PropertyNames(const QMetaObject* AClass) {
    QStringList names;
    for (const QMetaProperty& property : PublishedProperties(AClass))
        names << QString::fromLatin1(property.name());
    return names;
}

// The owner is the nearest form, frame or menu the component was created in, not its Qt parent.
// lbOnPanel sits on paTop but belongs to Form. miShow is created on the form and belongs to it
// even though it is added to pmMenu. miRuntime, created with pmMenu, belongs to the menu.
TEST_F(ComponentsTest, EachComponentBelongsToItsNearestFormFrameOrMenu) {
    struct Case {
        QObject* Component;
        QObject* Owner;
    };
    const Case cases[] = {
        {Form.paTop, &Form},  {Form.lbOnPanel, &Form},
        {Form.Frame, &Form},  {Form.Frame->lbInFrame, Form.Frame},
        {Form.acShow, &Form}, {Form.pmMenu, &Form},
        {Form.miShow, &Form}, {Form.miRuntime, Form.pmMenu},
        {Form.lbLate, &Form},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Component->objectName().toStdString());
        // OwnerOf and the component's own Owner() must agree in every case.
        EXPECT_EQ(OwnerOf(c.Component), c.Owner);
        EXPECT_EQ(AsComponent(c.Component)->Owner(), c.Owner);
    }
    // A top-level form has no owner.
    EXPECT_EQ(Form.Owner(), nullptr);
}

// Moving a component to another Qt parent after creation leaves its owner unchanged, and this is
// checked after Loaded has run.
TEST_F(ComponentsTest, OwnersStayTheOnesTheComponentsWereCreatedIn) {
    TForm form(nullptr, "Host");
    auto* panel = new TPanel(&form, "paHost");
    auto* frame = new TUiSampleFrame(&form, "Frame");
    // The frame's label laid out on the form's panel: Qt makes the panel its parent.
    (new QVBoxLayout(panel))->addWidget(frame->lbInFrame);
    // The layout has reparented the label to the panel, yet the cases below expect its owner to
    // still be the frame.
    ASSERT_EQ(frame->lbInFrame->parent(), panel);
    // A row created without an owner, then shown in a list on the form.
    auto* row = new TUiSampleFrame(nullptr, "Row");
    // A frame created without an owner keeps a null owner even after it is put under a widget on
    // the form. Its own label still belongs to it.
    row->setParent(new QWidget(panel));
    form.Loaded();

    struct Case {
        QObject* Component;
        QObject* Owner;
    };
    const Case cases[] = {
        {frame->lbInFrame, frame}, {frame, &form}, {panel, &form}, {row, nullptr},
        {row->lbInFrame, row},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Component->objectName().toStdString());
        EXPECT_EQ(OwnerOf(c.Component), c.Owner);
        EXPECT_EQ(AsComponent(c.Component)->Owner(), c.Owner);
    }
    // Components lists only what the form owns directly. The moved label stays in the frame's
    // list, and the unowned row appears in neither list.
    EXPECT_EQ(NamesOf(form.Components()), QStringList({"paHost", "Frame"}));
    EXPECT_EQ(NamesOf(frame->Components()), QStringList({"lbInFrame"}));
    // A dotted path follows owners: Frame.lbInFrame finds the label, while the bare name does not,
    // because the form does not own the label.
    EXPECT_EQ(FindComponent(&form, "Frame.lbInFrame"), frame->lbInFrame);
    EXPECT_EQ(FindComponent(&form, "lbInFrame"), nullptr);

    delete frame; // an owner that goes first leaves its former components without one
    EXPECT_EQ(NamesOf(form.Components()), QStringList({"paHost"}));
}

// Each case builds components on a fresh form named Names and then loads it. A case with message
// parts expects EComponentError with each part in its message. A case with an empty list must load
// without any error.
TEST_F(ComponentsTest, LoadingAFormOrFrameRejectsNamesThatTranslationCannotTellApart) {
    using TBuild = std::function<void(TForm&)>;
    struct Case {
        const char* Name;
        TBuild Build;
        QStringList MessageParts; // empty: the names are fine
    };
    const Case cases[] = {
        {"same name twice in a form",
         [](TForm& AForm) {
             new TLabel(&AForm, "lbText", "One");
             // The second lbText sits on a nested panel, but a panel owns nothing, so both names
             // clash within the form.
             new TButton(new TPanel(&AForm, "paInner"), "lbText", "Two");
         },
         {"\"Names\"", "\"lbText\""}},
        {"same name twice in a frame",
         [](TForm& AForm) {
             auto* frame = new TFrame(&AForm, "Inner");
             new TLabel(frame, "lbText", "One");
             new TLabel(frame, "lbText", "Two");
             // A frame checks its own names when it is loaded, so the error names its path
             // Names.Inner.
             frame->Loaded();
         },
         {"\"Names.Inner\"", "\"lbText\""}},
        {"a text without a name",
         [](TForm& AForm) { new TLabel(&AForm, "", "Unnamed"); },
         {"\"Names\"", "TLabel"}},
        {"an unnamed frame holding texts",
         [](TForm& AForm) { new TUiSampleFrame(&AForm, ""); },
         {"\"Names\"", "TUiSampleFrame"}},
        {"one name in different owners",
         [](TForm& AForm) {
             // lbInFrame exists both on the form and inside the frame Row. This is accepted
             // because the two owners differ.
             new TLabel(&AForm, "lbInFrame", "Form's");
             new TUiSampleFrame(&AForm, "Row");
         },
         {}},
        {"unnamed components without texts",
         [](TForm& AForm) {
             // Unnamed components that have no text are accepted.
             new TLabel(&AForm, "", "");
             new TTimer(&AForm);
         },
         {}},
        {"unnamed items of a menu",
         [](TForm& AForm) {
             auto* menu = new TPopupMenu(&AForm, "pmMenu");
             // Unnamed menu items, whether with a text or a separator, are accepted.
             menu->Add(new TMenuItem(menu, "", "Run time"));
             menu->AddSeparator();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr, "Names");
        // If nothing is thrown, the case must expect no error. If something is thrown, the case
        // must expect it and the message must contain each part.
        try {
            c.Build(form);
            form.Loaded();
            EXPECT_TRUE(c.MessageParts.isEmpty()) << "accepted";
        } catch (const EComponentError& error) {
            EXPECT_FALSE(c.MessageParts.isEmpty()) << error.Message().toStdString();
            for (const QString& part : c.MessageParts)
                EXPECT_TRUE(error.Message().contains(part)) << error.Message().toStdString();
        }
    }
}

// Components owned by Frame and pmMenu are left out. lbLate comes last although it was placed on
// paTop, and miShow counts for the form even though it sits in pmMenu.
TEST_F(ComponentsTest, OwnedComponentsComeInCreationOrderWithoutNestedOnes) {
    EXPECT_EQ(NamesOf(Form.Components()), QStringList({"paTop", "lbOnPanel", "Frame", "acShow",
                                                       "pmMenu", "miShow", "lbLast", "lbLate"}));
    EXPECT_EQ(NamesOf(Form.Frame->Components()), QStringList({"lbInFrame"}));
    EXPECT_EQ(NamesOf(Form.pmMenu->Components()), QStringList({"miRuntime"}));
}

// A panel and a label own nothing, even when they hold child widgets. IsWindowControl is true for
// the panel but false for a menu or an action.
TEST_F(ComponentsTest, ContainersAndControlsOwnNothing) {
    EXPECT_TRUE(OwnedComponents(Form.paTop).isEmpty());
    EXPECT_TRUE(Form.paTop->Components().isEmpty());
    EXPECT_TRUE(OwnedComponents(Form.lbLast).isEmpty());
    EXPECT_TRUE(IsWindowControl(Form.paTop));
    EXPECT_FALSE(IsWindowControl(Form.pmMenu)) << "a menu is not a window control";
    EXPECT_FALSE(IsWindowControl(Form.acShow));
}

// The ancestors' published properties come first, then each class's own in declaration order, so
// TUiSampleForm adds Extra after TForm's. Qt's own properties, such as windowTitle, never count,
// and a plain QLabel has none.
TEST_F(ComponentsTest, PublishedPropertiesAreOursInDeclarationOrderAncestorsFirst) {
    struct Case {
        const QMetaObject* Class;
        QStringList Expected;
    };
    const Case cases[] = {
        {&TLabel::staticMetaObject, {"Name", "Caption", "Hint"}},
        {&TUiSampleForm::staticMetaObject, {"Name", "Caption", "Hint", "Extra"}},
        {&TEdit::staticMetaObject,
         {"Name", "Text", "Hint", "PasswordChar", "ReadOnly", "MaxLength"}},
        {&TListView::staticMetaObject, {"Name", "Hint", "Columns"}},
        {&TAction::staticMetaObject,
         {"Name", "Caption", "Hint", "Enabled", "Checked", "Visible", "ImageIndex"}},
        {&TMenuItem::staticMetaObject,
         {"Name", "Caption", "Hint", "Enabled", "Checked", "Visible", "ImageIndex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class->className());
        EXPECT_EQ(PropertyNames(c.Class), c.Expected);
    }
    EXPECT_FALSE(PropertyNames(&TForm::staticMetaObject).contains("windowTitle"));
    EXPECT_TRUE(PropertyNames(&QLabel::staticMetaObject).isEmpty()) << "Qt's own class";
}

// Name is never stored. A linked item takes Caption and Hint from its action, so they count as
// stored only after the link is cleared with SetAction(nullptr).
TEST_F(ComponentsTest, NameIsNeverStoredAndLinkedTextsBelongToTheAction) {
    const QMetaObject* item = &TMenuItem::staticMetaObject;
    const QMetaProperty name = item->property(item->indexOfProperty("Name"));
    const QMetaProperty caption = item->property(item->indexOfProperty("Caption"));
    const QMetaProperty hint = item->property(item->indexOfProperty("Hint"));

    EXPECT_FALSE(IsPropertyStored(Form.miRuntime, name));
    EXPECT_TRUE(IsPropertyStored(Form.miRuntime, caption));
    EXPECT_FALSE(IsPropertyStored(Form.miShow, caption)) << "taken from acShow";
    EXPECT_FALSE(IsPropertyStored(Form.miShow, hint));

    Form.miShow->SetAction(nullptr);
    EXPECT_TRUE(IsPropertyStored(Form.miShow, caption));
}

// After construction, neither the form nor any component it owns is still loading. This includes
// the label owned by the nested frame.
TEST_F(ComponentsTest, LoadedReachesEveryOwnedComponent) {
    EXPECT_FALSE(Form.IsLoading());
    for (QObject* component : Form.Components())
        EXPECT_FALSE(AsComponent(component)->IsLoading()) << component->objectName().toStdString();
    EXPECT_FALSE(Form.Frame->lbInFrame->IsLoading());
    // A component added after the form was built is reached by the next Loaded.
    auto* added = new TLabel(&Form, "lbAdded");
    EXPECT_TRUE(added->IsLoading());
    Form.Loaded();
    EXPECT_FALSE(added->IsLoading());
}

// A form whose constructor never calls Loaded leaves the loading state, together with its
// components, once processEvents runs the queued events.
TEST_F(ComponentsTest, AFormThatDoesNotMarkItselfLoadedIsLoadedWhenTheEventLoopRuns) {
    TForm form(nullptr, "Unmarked");
    auto* label = new TLabel(&form, "lbText");
    EXPECT_TRUE(form.IsLoading());
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.IsLoading());
    EXPECT_FALSE(label->IsLoading());
}

// Each step of a path must be owned by the one before it: pmMenu.miRuntime works because the menu
// owns the item. Matching is case-sensitive.
TEST_F(ComponentsTest, FindComponentFollowsDottedPathsThroughOwners) {
    EXPECT_EQ(FindComponent(&Form, "Frame.lbInFrame"), Form.Frame->lbInFrame);
    EXPECT_EQ(FindComponent(&Form, "lbOnPanel"), Form.lbOnPanel);
    EXPECT_EQ(FindComponent(&Form, "lbInFrame"), nullptr) << "owned by the frame";
    EXPECT_EQ(FindComponent(&Form, "pmMenu.miRuntime"), Form.miRuntime);
    EXPECT_EQ(FindComponent(&Form, "lbonpanel"), nullptr) << "names are case-sensitive";
}

} // namespace
