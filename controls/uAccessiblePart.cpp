/*
 * Gives a control's painted parts accessible interfaces of their own. Each part reports the
 * control's top-level window, has the control's interface as its parent and offers only the action
 * interface. TAccessibleParts registers parts lazily by index and unregisters them all when it is
 * destroyed.
 */
#include "uAccessiblePart.h"

#include <QWindow>

QWindow* TAccessiblePart::window() const {
    return FControl ? FControl->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TAccessiblePart::parent() const {
    return FControl ? QAccessible::queryAccessibleInterface(FControl) : nullptr;
}

void* TAccessiblePart::interface_cast(QAccessible::InterfaceType AType) {
    return AType == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
}

QRect TAccessiblePart::ToScreen(const QRect& ARect) const {
    // Only the top-left corner is mapped, since the part keeps its size on screen.
    return FControl ? QRect(FControl->mapToGlobal(ARect.topLeft()), ARect.size()) : QRect();
}

TAccessibleParts::~TAccessibleParts() {
    for (QAccessible::Id id : FIds)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface*
TAccessibleParts::Part(int AIndex, const std::function<TAccessiblePart*(int AIndex)>& AMake) const {
    if (AIndex < 0)
        return nullptr;
    // Asking for index 3 with one part registered makes parts 1, 2 and 3, so the ids always line
    // up with the indices.
    while (int(FIds.size()) <= AIndex)
        FIds.push_back(QAccessible::registerAccessibleInterface(AMake(int(FIds.size()))));
    return QAccessible::accessibleInterface(FIds[AIndex]);
}

void SendAccessibleEvent(QObject* AObject, QAccessible::Event AType, int AChild) {
    QAccessibleEvent event(AObject, AType);
    // A negative AChild raises the event for the object itself.
    if (AChild >= 0)
        event.setChild(AChild);
    QAccessible::updateAccessibility(&event);
}

int TAccessibleParts::IndexOf(const QAccessibleInterface* AChild, const QWidget* AControl) {
    const auto* part = dynamic_cast<const TAccessiblePart*>(AChild);
    // Yields -1 for another control's part, for an invalid part or for an interface that is no
    // part.
    return part && part->Control() == AControl && part->isValid() ? part->Index() : -1;
}
