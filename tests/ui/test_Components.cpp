// Component names, owners, creation order, published properties and the loaded state.
#include "QtPrinters.h"
#include "TestApp.h"
#include "UiSampleForm.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class ComponentsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }
    TUiSampleForm Form;
};

QStringList NamesOf(const QList<QObject*>& AObjects) {
    QStringList names;
    for (QObject* object : AObjects)
        names << object->objectName();
    return names;
}

QStringList PropertyNames(const QMetaObject* AClass) {
    QStringList names;
    for (const QMetaProperty& property : PublishedProperties(AClass))
        names << QString::fromLatin1(property.name());
    return names;
}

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
        EXPECT_EQ(OwnerOf(c.Component), c.Owner);
        EXPECT_EQ(AsComponent(c.Component)->Owner(), c.Owner);
    }
    EXPECT_EQ(Form.Owner(), nullptr);
}

TEST_F(ComponentsTest, OwnedComponentsComeInCreationOrderWithoutNestedOnes) {
    EXPECT_EQ(NamesOf(Form.Components()), QStringList({"paTop", "lbOnPanel", "Frame", "acShow",
                                                       "pmMenu", "miShow", "lbLast", "lbLate"}));
    EXPECT_EQ(NamesOf(Form.Frame->Components()), QStringList({"lbInFrame"}));
    EXPECT_EQ(NamesOf(Form.pmMenu->Components()), QStringList({"miRuntime"}));
}

TEST_F(ComponentsTest, ContainersAndControlsOwnNothing) {
    EXPECT_TRUE(OwnedComponents(Form.paTop).isEmpty());
    EXPECT_TRUE(Form.paTop->Components().isEmpty());
    EXPECT_TRUE(OwnedComponents(Form.lbLast).isEmpty());
    EXPECT_TRUE(IsWindowControl(Form.paTop));
    EXPECT_FALSE(IsWindowControl(Form.pmMenu)) << "a menu is not a window control";
    EXPECT_FALSE(IsWindowControl(Form.acShow));
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class->className());
        EXPECT_EQ(PropertyNames(c.Class), c.Expected);
    }
    EXPECT_FALSE(PropertyNames(&TForm::staticMetaObject).contains("windowTitle"));
    EXPECT_TRUE(PropertyNames(&QLabel::staticMetaObject).isEmpty()) << "Qt's own class";
}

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

TEST_F(ComponentsTest, AFormThatDoesNotMarkItselfLoadedIsLoadedWhenTheEventLoopRuns) {
    TForm form(nullptr, "Unmarked");
    auto* label = new TLabel(&form, "lbText");
    EXPECT_TRUE(form.IsLoading());
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.IsLoading());
    EXPECT_FALSE(label->IsLoading());
}

TEST_F(ComponentsTest, FindComponentFollowsDottedPathsThroughOwners) {
    EXPECT_EQ(FindComponent(&Form, "Frame.lbInFrame"), Form.Frame->lbInFrame);
    EXPECT_EQ(FindComponent(&Form, "lbOnPanel"), Form.lbOnPanel);
    EXPECT_EQ(FindComponent(&Form, "lbInFrame"), nullptr) << "owned by the frame";
    EXPECT_EQ(FindComponent(&Form, "pmMenu.miRuntime"), Form.miRuntime);
    EXPECT_EQ(FindComponent(&Form, "lbonpanel"), nullptr) << "names are case-sensitive";
}

} // namespace
