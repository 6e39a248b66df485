// The program's windows by keyboard and as assistive technology sees them: the profile rows
// named and told in force in words, the row's buttons named, Return, F2, Ctrl+E and Delete on
// the list, the tray's check mark, the editor's labels naming and reaching their fields, and
// the main window as a window.
#include "ActiveWindow.h"
#include "AppTestKit.h"

#include "uBrenvo.Strings.h"
#include "uMessageBox.h"

#include <QAccessible>
#include <QTest>

namespace {

class Access_ : public AppFixture {
protected:
    // The adapter eth-a now has Office's address: Office is in force, Home is not.
    void PutOfficeInForce() {
        FLayout.SetInterface(kEth0, {{"192.0.2.10"}, {"255.255.255.0"}, {}, 0, ""});
    }
    // Moves the list's selection, then returns the page's frame for the selected row, so the row's
    // buttons can be reached as widgets.
    TIpProfileItem* SelectRow(int AIndex) {
        Page().clProfiles->SetItemIndex(AIndex);
        return Page().SelectedRow();
    }
    // The keyboard tests send their keys to clProfiles. The list therefore needs focus once the
    // window is active, or the key clicks would go to another widget.
    void ShowMain() {
        ASSERT_TRUE(ShowActive(*FMain));
        Page().clProfiles->setFocus();
    }
    // The list's accessible children follow the profile order, so child 0 is Office and child 1 is
    // Home.
    QAccessibleInterface* Row(int AIndex) const {
        return QAccessible::queryAccessibleInterface(Page().clProfiles)->child(AIndex);
    }
    // Answers the next modal editors with Cancel, counting them.
    void CountEditors() {
        // Each modal form is checked to be the profile editor and then cancelled. Cancelling
        // leaves the profiles as they were, so later checks in the same test still see Office and
        // Home.
        SetModalHandler([this](TForm& AForm) {
            EXPECT_NE(dynamic_cast<TIpProfileEditor*>(&AForm), nullptr);
            ++FEditorRuns;
            return int(QDialog::Rejected);
        });
    }
    // Counts the editors answered by CountEditors. It starts at zero in each test because gtest
    // builds a new fixture per test.
    int FEditorRuns = 0;
};

TEST_F(Access_, RowsAreNamedByTheProfileAndSayInWordsWhichIsInForce) {
    PutOfficeInForce();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Page().clProfiles);
    EXPECT_EQ(list->role(), QAccessible::List);
    // The list as a whole takes the page title as its accessible name; each row is named by its
    // own profile.
    EXPECT_EQ(list->text(QAccessible::Name), Page().Title());
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(Row(0)->text(QAccessible::Name), "Office, 192.0.2.10 / 255.255.255.0  -  eth-a");
    EXPECT_EQ(Row(0)->text(QAccessible::Description), "In force");
    EXPECT_EQ(Row(1)->text(QAccessible::Name), "Home, Automatic IP (DHCP)  -  eth-b");
    // A profile not in force has an empty description rather than a negative wording, so screen
    // readers say nothing extra for it.
    EXPECT_EQ(Row(1)->text(QAccessible::Description), "");

    // On the row itself, in words as well as in its look, in every row state.
    for (TComplexListItemState state : {isNormal, isHot, isSelected}) {
        SCOPED_TRACE(state);
        TIpProfileItem* row = Page().Item(state);
        Page().clProfiles->OnGetEditor(Page().clProfiles, Page().clProfiles->Items(0), state);
        EXPECT_TRUE(row->lbInForce->isVisibleTo(row));
        EXPECT_EQ(row->lbInForce->Caption(), "In force");
        Page().clProfiles->OnGetEditor(Page().clProfiles, Page().clProfiles->Items(1), state);
        EXPECT_FALSE(row->lbInForce->isVisibleTo(row));
    }

    // In the chosen language.
    BrenvoStrings().SetInForce("Aktiv");
    EXPECT_EQ(Row(0)->text(QAccessible::Description), "Aktiv");
    FreeBrenvoStrings();
}

TEST_F(Access_, TheRowsButtonsAreNamedAndTheirTooltipsNameTheProfile) {
    TIpProfileItem* row = SelectRow(0);
    // For each button: the accessible name is the short command, and the accessible description
    // equals the tooltip, which names the profile.
    const std::pair<QWidget*, QStringList> buttons[] = {
        {row->tbSwitch, {"Switch", "Switch to the profile \"Office\""}},
        {row->tbEdit, {"Edit", "Edit the profile \"Office\""}},
        {row->tbDelete, {"Delete", "Delete the profile \"Office\""}},
    };
    for (const auto& [button, texts] : buttons) {
        SCOPED_TRACE(texts[0].toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), texts[0]);
        EXPECT_EQ(iface->text(QAccessible::Description), texts[1]);
        EXPECT_EQ(button->toolTip(), texts[1]);
    }
    // The next row shown by the same frame names its own profile, in the chosen language.
    BrenvoStrings().SetEditCommand("Bearbeiten");
    // %1 is filled with the row's profile name, so Home's row reads "Profil „Home“ bearbeiten".
    BrenvoStrings().SetEditHint("Profil „%1“ bearbeiten");
    row = SelectRow(1);
    EXPECT_EQ(row->tbEdit->accessibleName(), "Bearbeiten");
    EXPECT_EQ(row->tbEdit->toolTip(), "Profil „Home“ bearbeiten");
    // Only the edit strings were replaced, so the switch tooltip stays in English while still
    // naming Home.
    EXPECT_EQ(row->tbSwitch->toolTip(), "Switch to the profile \"Home\"");
    FreeBrenvoStrings();
}

TEST_F(Access_, ReturnSwitchesTheSelectedProfileOnlyWithRights) {
    TMessageBoxRecorder boxes;
    ShowMain();
    // SetAdmin changes what the fixture reports; CheckAdmin makes the page read it again. Without
    // the second call, the page would keep its earlier rights.
    SetAdmin(false);
    Page().CheckAdmin();
    SelectRow(0);
    QTest::keyClick(Page().clProfiles, Qt::Key_Return);
    // Without rights Return does nothing, and no message box is shown (checked at the end).
    EXPECT_TRUE(FNetsh.Runs().isEmpty());
    SetAdmin(true);
    Page().CheckAdmin();
    QTest::keyClick(Page().clProfiles, Qt::Key_Return);
    ASSERT_FALSE(FNetsh.Runs().isEmpty());
    // The first tool run names eth-a, the adapter of the selected row 0.
    EXPECT_TRUE(FNetsh.Runs()[0].contains("eth-a"));
    EXPECT_TRUE(boxes.Requests().isEmpty());
}

TEST_F(Access_, F2AndCtrlEEditAndDeleteDeletesFromTheListOrTheRowsButtons) {
    TMessageBoxRecorder boxes(QMessageBox::Cancel);
    CountEditors();
    ShowMain();
    // With no row selected, F2 and Delete neither open the editor nor ask a question.
    QTest::keyClick(Page().clProfiles, Qt::Key_F2);
    QTest::keyClick(Page().clProfiles, Qt::Key_Delete);
    EXPECT_EQ(FEditorRuns, 0) << "nothing selected, nothing to edit";
    EXPECT_TRUE(boxes.Requests().isEmpty());

    SelectRow(0);
    QTest::keyClick(Page().clProfiles, Qt::Key_F2);
    QTest::keyClick(Page().clProfiles, Qt::Key_E, Qt::ControlModifier);
    // One editor from F2 and one from Ctrl+E, both cancelled.
    EXPECT_EQ(FEditorRuns, 2);
    QTest::keyClick(Page().clProfiles, Qt::Key_Delete);
    // Delete asks first; the recorder answers Cancel, so both profiles stay.
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests()[0].Text, "Delete IP profile?");
    EXPECT_EQ(ProfileNames(), QStringList({"Office", "Home"}));

    // From the row's own buttons as well; OK deletes.
    SelectRow(0);
    // The repaint places the selected row's frame, so tbEdit exists as a visible widget that can
    // take focus.
    Page().clProfiles->repaint(); // places the row's live frame
    TIpProfileItem* row = Page().Item(isSelected);
    row->tbEdit->setFocus();
    ASSERT_TRUE(row->tbEdit->hasFocus());
    boxes.SetAnswer(QMessageBox::Ok);
    // A Delete key pressed on the row's own button reaches the same delete command, and OK now
    // confirms it.
    QTest::keyClick(row->tbEdit, Qt::Key_Delete);
    EXPECT_EQ(ProfileNames(), QStringList({"Home"}));

    // A row whose Delete is disabled is not deleted by the key either.
    Model().Items(0)->SetAdapter(nullptr);
    SelectRow(0);
    QTest::keyClick(Page().clProfiles, Qt::Key_Delete);
    // Still two requests: the key asked no new question.
    EXPECT_EQ(boxes.Requests().size(), 2);
    EXPECT_EQ(ProfileNames(), QStringList({"Home"}));
}

TEST_F(Access_, TheTraysSwitchSubmenuChecksTheProfileInForce) {
    // The submenu's check marks are set on popup, so each check opens it again after changing the
    // network.
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(FMain->miSwitch->Items(i)->isChecked()) << i;
    PutOfficeInForce();
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    EXPECT_TRUE(FMain->miSwitch->Items(0)->isCheckable());
    EXPECT_TRUE(FMain->miSwitch->Items(0)->isChecked());
    EXPECT_FALSE(FMain->miSwitch->Items(1)->isChecked());
    // Only the in-force item is made checkable, so the other items get no empty check box.
    EXPECT_FALSE(FMain->miSwitch->Items(1)->isCheckable()) << "a check box beside every item";
}

TEST_F(Access_, TheMainWindowIsAWindowAndTheEditorADialog) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(FMain.get())->role(), QAccessible::Window);
    TIpProfileEditor editor;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&editor)->role(), QAccessible::Dialog);
}

TEST_F(Access_, TheEditorsLabelsNameTheirFieldsAndReachThemWithAltAndTheirLetter) {
    TIpProfileEditor editor;
    editor.SetAdapters(IpApp()->Adapters());
    ASSERT_TRUE(ShowActive(editor));
    const struct {
        TLabel* Label;
        QWidget* Field;
        Qt::Key Letter;
        const char* Name;
    } cases[] = {
        {editor.lbName, editor.edName, Qt::Key_P, "Profile name"},
        {editor.lbAdapter, editor.cbAdapter, Qt::Key_A, "Adapter"},
        {editor.lbAddress, editor.edAddress, Qt::Key_D, "Address"},
        {editor.lbMask, editor.edMask, Qt::Key_M, "Mask"},
        {editor.lbGateway, editor.edGateway, Qt::Key_G, "Gateway"},
        {editor.lbDns, editor.edDns, Qt::Key_N, "DNS-server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Label->buddy(), c.Field);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.Field)->text(QAccessible::Name), c.Name);
        // Alt with the label's mnemonic letter moves focus to the label's buddy, so every field
        // can be reached from the keyboard.
        QTest::keyClick(&editor, c.Letter, Qt::AltModifier);
        EXPECT_TRUE(c.Field->hasFocus());
    }
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(editor.buUpdateAdapters)->text(QAccessible::Name),
        "Refresh the adapter list");
    // OK is the default button, so Return in a field accepts the editor.
    EXPECT_TRUE(editor.buOk->isDefault());
    // Hidden here because ShowActive showed this stack-allocated editor.
    editor.hide();
}

} // namespace
