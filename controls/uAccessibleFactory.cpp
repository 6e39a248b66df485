/*
 * Maps widgets to the project's accessible interfaces by the class name Qt asks about.
 * Complex-list editors are checked first, whatever their class name, and separator tool buttons
 * are marked as separators. Anything else gets null, leaving it to Qt. InstallAccessibleFactory
 * registers this factory with Qt once per process.
 */
#include "uAccessibleFactory.h"

#include "ComplexList.Accessible.h"
#include "ComplexList.h"
#include "HoldCombobox.Accessible.h"
#include "HoldCombobox.h"
#include "HtmlLabel.Accessible.h"
#include "HtmlLabel.h"
#include "OvIpEdit.Accessible.h"
#include "OvIpEdit.h"
#include "OvTabControl.Accessible.h"
#include "OvTabControl.h"
#include "uForms.Accessible.h"
#include "uComCtrls.h"
#include "uForms.h"

namespace {

// Qt asks with each class name of AObject, the most derived first; an answer for a base class
// serves its descendants.
QAccessibleInterface* CreateInterface(const QString& AClassName, QObject* AObject) {
    auto* widget = qobject_cast<QWidget*>(AObject);
    if (!widget)
        return nullptr;
    if (IsComplexListEditor(widget))
        return new TComplexEditorAccessible(widget);
    const auto is = [&AClassName](const char* AName) { return AClassName == QLatin1String(AName); };
    // Each static_cast holds because the name Qt passes belongs to the object's own class chain.
    if (is("TCustomComplexList"))
        return new TComplexListAccessible(static_cast<TCustomComplexList*>(widget));
    if (is("TIPEdit"))
        return new TIpEditAccessible(static_cast<TIPEdit*>(widget));
    if (is("THoldCombobox"))
        return new THoldComboboxAccessible(static_cast<THoldCombobox*>(widget));
    if (is("TComboPopup"))
        return new TComboPopupAccessible(static_cast<TComboPopup*>(widget));
    if (is("TOvTabControl"))
        return new TOvTabControlAccessible(static_cast<TOvTabControl*>(widget));
    if (is("TOvTab"))
        return new TOvTabAccessible(static_cast<TOvTab*>(widget));
    if (is("THtmlLabel"))
        return new THtmlLabelAccessible(static_cast<THtmlLabel*>(widget));
    if (is("TForm"))
        return new TFormAccessible(static_cast<TForm*>(widget));
    // A gap between tool buttons is no button.
    if (is("TToolButton") &&
        static_cast<TToolButton*>(widget)->Style() == TToolButton::tbsSeparator)
        return new QAccessibleWidget(widget, QAccessible::Separator);
    // Null lets Qt ask again with the next base class name, so ordinary tool buttons end up here.
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() {
    // The flag keeps repeated calls from installing the factory twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(CreateInterface);
}
