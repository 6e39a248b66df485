/*
 * Gives a form its accessible role from IsDialog, read again at each query, so a form changes role
 * when it starts or stops running modally.
 */
#include "uForms.Accessible.h"

#include "uForms.h"

TFormAccessible::TFormAccessible(TForm* AForm) : QAccessibleWidget(AForm, QAccessible::Window) {}

QAccessible::Role TFormAccessible::role() const {
    return static_cast<const TForm*>(widget())->IsDialog() ? QAccessible::Dialog
                                                           : QAccessible::Window;
}
