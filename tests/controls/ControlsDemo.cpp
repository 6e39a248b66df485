// The custom controls together on one window, for trying them by hand or with real input
// events under a virtual display. Every event is printed on its own line, e.g.
// "edAddress.OnChange 192.168.1.10", so that a script can follow what happened.
#include "ComplexList.h"
#include "HoldCombobox.h"
#include "OvIpEdit.h"
#include "OvTabControl.h"
#include "uItemPanel.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

namespace {

void Log(const QString& AText) {
    // Writes one event per line.
    std::printf("%s\n", qPrintable(AText));
    // The flush after each line makes a script reading piped output see every event at once, since
    // piped stdout is block-buffered.
    std::fflush(stdout);
}

// A row editor: an item panel with the row's caption.
class TRowEditor : public TItemPanel {
public:
    // One editor is made per row state and shared by all rows; SetRow rewrites the caption each
    // time the list asks for the editor of a row.
    explicit TRowEditor(TItemPanelState AState) {
        SetState(AState);
        FLabel = new QLabel(this);
        FLabel->setGeometry(12, 10, 300, 20);
    }
    void SetRow(int AIndex) { FLabel->setText(QStringLiteral("Profile %1").arg(AIndex)); }

private:
    QLabel* FLabel;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setObjectName("DemoWindow");
    window.setWindowTitle("Controls");
    window.resize(520, 420);

    auto* tabs = new TOvTabControl(&window, "TabControl");
    for (const char* caption : {"Profiles", "Preferences", "About"})
        (new TOvTab(tabs, QString("tab") + caption))->SetCaption(caption);
    // The first tab is activated before OnTabActivate is assigned, so that activation cannot be
    // printed.
    tabs->Tabs().first()->SetActive(true);
    tabs->OnTabActivate = [](TOvTab* ATab) { Log("TabControl.OnTabActivate " + ATab->Caption()); };

    auto* address = new TIPEdit(&window, "edAddress");
    address->move(20, 50);
    // The address starts empty; OnChange adds " empty" to the line while IsEmpty holds.
    address->Clear();
    address->OnChange = [address](TObject*) {
        Log("edAddress.OnChange " + address->Address() + (address->IsEmpty() ? " empty" : ""));
    };

    auto* box = new THoldCombobox(&window, "cbAdapter");
    box->setGeometry(200, 50, 160, 24);
    for (int i = 0; i < 8; ++i)
        box->Items()->Add()->SetCaption(QStringLiteral("Adapter %1").arg(i));
    // Adapter 3 is selected before OnChange is assigned, so the start-up selection is not printed.
    box->SetItemIndex(3);
    box->OnChange = [box](TObject*) {
        Log(QStringLiteral("cbAdapter.OnChange %1").arg(box->ItemIndex()));
    };

    auto* list = new TOvComplexList(&window, "clProfiles");
    list->setGeometry(20, 100, 480, 300);
    list->SetColor(Qt::white);
    // The editors have no parent and are indexed by the row state, so their order must match
    // normal, hot and selected.
    TRowEditor* editors[] = {new TRowEditor(ipsNormal), new TRowEditor(ipsHot),
                             new TRowEditor(ipsSelected)};
    // editors is captured by reference; it lives in main until after exec returns.
    list->OnGetEditor = [&editors](TObject*, TComplexItem* AItem, TComplexListItemState AState) {
        editors[AState]->SetRow(AItem->Index());
        return static_cast<QWidget*>(editors[AState]);
    };
    list->OnGetItemHeight = [](TObject*, TComplexItem*, TComplexListItemState AState) {
        // Selected rows are 60 pixels high and all other rows 40.
        return AState == isSelected ? 60 : 40;
    };
    list->OnSelectItem = [list](TObject*) {
        Log(QStringLiteral("clProfiles.OnSelectItem %1").arg(list->ItemIndex()));
    };
    list->OnScrollList = [list](TObject*) {
        Log(QStringLiteral("clProfiles.OnScrollList %1").arg(list->TopPos()));
    };
    for (int i = 0; i < 30; ++i)
        list->Add();

    window.show();
    Log("ready");
    const int result = application.exec();
    // The list is cleared before the editors are deleted, so no row still holds an editor when it
    // goes.
    list->Clear();
    for (TRowEditor* editor : editors)
        delete editor;
    return result;
}
