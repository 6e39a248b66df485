#pragma once
// A form as assistive technology sees it: a window of its own, or a dialog when it is one
// (dialog border or modal). Qt would call every form a dialog, since forms are QDialogs.
#include <QAccessibleWidget>

class TForm;

class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm* AForm);

    QAccessible::Role role() const override;
};
