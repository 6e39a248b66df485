#pragma once
// The parts of a custom control that are no widgets of their own (a list's rows, a combo box's
// items, a label's links) as assistive technology sees them: each an interface of its own, made
// on first use for its position and kept until its control's interface goes. A position keeps
// its interface while parts come and go; the interface answers for whatever part is there.
#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

// One part: its control's interface is its parent, it has no children unless its kind says
// so, and its kind gives its texts, place, state and actions.
class TAccessiblePart : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessiblePart(QWidget* AControl, int AIndex) : FControl(AControl), FIndex(AIndex) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    void* interface_cast(QAccessible::InterfaceType AType) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The control the part belongs to; none once it is gone.
    QWidget* Control() const { return FControl; }
    int Index() const { return FIndex; }

protected:
    // ARect, in the control's coordinates, on the screen.
    QRect ToScreen(const QRect& ARect) const;

private:
    QPointer<QWidget> FControl;
    int FIndex;
};

// The parts' interfaces of one control, by position; deleted with it.
class TAccessibleParts {
public:
    TAccessibleParts() = default;
    TAccessibleParts(const TAccessibleParts&) = delete;
    TAccessibleParts& operator=(const TAccessibleParts&) = delete;
    ~TAccessibleParts();

    // The interface of part AIndex, made with AMake the first time it is asked for.
    QAccessibleInterface* Part(int AIndex,
                               const std::function<TAccessiblePart*(int AIndex)>& AMake) const;
    // The position of AChild among the parts of AControl that are there now, or -1.
    static int IndexOf(const QAccessibleInterface* AChild, const QWidget* AControl);

private:
    mutable std::vector<QAccessible::Id> FIds;
};

// Tells assistive technology of AType on AObject, or on its child AChild when one is given.
void SendAccessibleEvent(QObject* AObject, QAccessible::Event AType, int AChild = -1);
