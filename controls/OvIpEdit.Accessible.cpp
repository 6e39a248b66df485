/*
 * Presents the four-field IP edit as one flat text. An offset counts each field's text followed by
 * one separator, as FieldOffset and FieldPosition reckon it. Reads go straight to the edit's
 * fields, the current field, the caret and the selected flag. Writes either move through MoveTo
 * or, in replaceText, rebuild all four fields from the edited text by way of SplitTypedAddress,
 * then call ContentChanged and IpEditCaretMoved. The two free functions send the accessibility
 * events for text and caret changes.
 */
#include "OvIpEdit.Accessible.h"

#include "OvIpEdit.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int FieldCount = 4;

// The four field texts of a partly typed address ("192.168..1", "10"), or nothing when AText
// is not one: more than four parts, or a part that is not a number of up to three digits from
// 0 to 255.
std::optional<std::array<QString, FieldCount>> SplitTypedAddress(const QString& AText) {
    // An empty text is an address with four empty fields.
    std::array<QString, FieldCount> fields;
    if (AText.isEmpty())
        return fields;
    // "192.168..1" splits into "192", "168", "" and "1"; "10" fills only field 0, and the rest
    // stay empty.
    const QStringList parts = AText.split(u'.');
    if (parts.size() > FieldCount)
        return std::nullopt;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        if (!part.isEmpty() && part.toInt() > 255)
            return std::nullopt;
        // Leading zeros are dropped: "007" becomes "7".
        fields[i] = part.isEmpty() ? QString() : QString::number(part.toInt());
    }
    return fields;
}

} // namespace

TIpEditAccessible::TIpEditAccessible(TIPEdit* AEdit)
    : QAccessibleWidget(AEdit, QAccessible::EditableText) {}

TIPEdit* TIpEditAccessible::Edit() const {
    return static_cast<TIPEdit*>(widget());
}

QString TIpEditAccessible::text(QAccessible::Text AText) const {
    if (AText == QAccessible::Value)
        return Edit()->DisplayText();
    return QAccessibleWidget::text(AText);
}

QAccessible::State TIpEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    return state;
}

void* TIpEditAccessible::interface_cast(QAccessible::InterfaceType AType) {
    if (AType == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (AType == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(AType);
}

// With fields "192", "168", "" and "1", field 2 starts at 8 and field 3 at 9.
int TIpEditAccessible::FieldOffset(int AField) const {
    int offset = 0;
    for (int i = 0; i < AField; ++i)
        offset += int(Edit()->FFields[i].Text.size()) + 1;
    return offset;
}

// An offset on a separator belongs to the end of the field before it. With "192", "168", "" and
// "1": 3 gives field 0 at position 3, 4 gives field 1 at 0, and 9 gives field 3 at 0. Offsets past
// the end clamp into the last field.
std::pair<int, int> TIpEditAccessible::FieldPosition(int AOffset) const {
    int start = 0;
    for (int i = 0; i < FieldCount; ++i) {
        const int size = int(Edit()->FFields[i].Text.size());
        if (AOffset <= start + size || i == FieldCount - 1)
            return {i, std::clamp(AOffset - start, 0, size)};
        start += size + 1;
    }
    return {FieldCount - 1, 0};
}

// The only selection is the whole current field.
void TIpEditAccessible::selection(int ASelectionIndex, int* AStartOffset, int* AEndOffset) const {
    *AStartOffset = *AEndOffset = 0;
    if (ASelectionIndex != 0 || selectionCount() == 0)
        return;
    *AStartOffset = FieldOffset(Edit()->FCurrent);
    *AEndOffset = *AStartOffset + int(Edit()->FFields[Edit()->FCurrent].Text.size());
}

// A selection exists only while the edit has focus, its current field is marked selected and that
// field is not empty.
int TIpEditAccessible::selectionCount() const {
    const TIPEdit* edit = Edit();
    return edit->hasFocus() && edit->FSelected && !edit->FFields[edit->FCurrent].Text.isEmpty() ? 1
                                                                                                : 0;
}

void TIpEditAccessible::addSelection(int AStartOffset, int AEndOffset) {
    setSelection(0, AStartOffset, AEndOffset);
}

void TIpEditAccessible::removeSelection(int ASelectionIndex) {
    if (ASelectionIndex == 0 && selectionCount() > 0)
        Edit()->MoveTo(Edit()->FCurrent, Edit()->FCaret);
}

// A range is taken as a field selection only when it starts at a field's start and is exactly as
// long as that non-empty field. With "192.168…", (4, 7) selects field 1, while (4, 6) just puts
// the caret at 6.
void TIpEditAccessible::setSelection(int, int AStartOffset, int AEndOffset) {
    // The edit selects one whole field at a time.
    const auto [field, position] = FieldPosition(std::min(AStartOffset, AEndOffset));
    const int size = int(Edit()->FFields[field].Text.size());
    if (position == 0 && std::abs(AEndOffset - AStartOffset) == size && size > 0)
        Edit()->MoveTo(field, -1);
    else
        setCursorPosition(AEndOffset);
}

// The result is capped at characterCount, so it never points past the text.
int TIpEditAccessible::cursorPosition() const {
    return std::min<int>(FieldOffset(Edit()->FCurrent) + Edit()->FCaret, characterCount());
}

void TIpEditAccessible::setCursorPosition(int APosition) {
    const auto [field, position] = FieldPosition(APosition);
    Edit()->MoveTo(field, position);
}

// A negative end offset means the end of the text.
QString TIpEditAccessible::text(int AStartOffset, int AEndOffset) const {
    const QString text = Edit()->DisplayText();
    const int start = std::clamp(AStartOffset, 0, int(text.size()));
    const int end =
        AEndOffset < 0 ? int(text.size()) : std::clamp(AEndOffset, start, int(text.size()));
    return text.mid(start, end - start);
}

int TIpEditAccessible::characterCount() const {
    return int(Edit()->DisplayText().size());
}

// Offsets are mapped to a field and a position, and measured with the edit's font. The rect is
// returned in global coordinates.
QRect TIpEditAccessible::characterRect(int AOffset) const {
    if (AOffset < 0 || AOffset >= characterCount())
        return {};
    const TIPEdit* edit = Edit();
    const auto [field, position] = FieldPosition(AOffset);
    const QString& text = edit->FFields[field].Text;
    const QFontMetrics metrics = edit->fontMetrics();
    const QRect box = edit->FieldTextRect(field);
    QRect rect;
    if (position < text.size())
        rect = QRect(box.left() + metrics.horizontalAdvance(text.left(position)), box.top(),
                     metrics.horizontalAdvance(text.at(position)), box.height());
    else // the dot after the field
        rect = QRect(edit->FieldRect(field).right() - 2, box.top(), 6, box.height());
    return QRect(edit->mapToGlobal(rect.topLeft()), rect.size());
}

// Gives -1 for a point outside the edit or for an empty text.
int TIpEditAccessible::offsetAtPoint(const QPoint& APoint) const {
    const TIPEdit* edit = Edit();
    const QPoint local = edit->mapFromGlobal(APoint);
    if (!edit->rect().contains(local) || characterCount() == 0)
        return -1;
    const int field = edit->FieldAt(local);
    return FieldOffset(field) + edit->CaretAt(field, local.x());
}

// The text has no attributes; the reported range is empty, at AOffset.
QString TIpEditAccessible::attributes(int AOffset, int* AStartOffset, int* AEndOffset) const {
    *AStartOffset = *AEndOffset = AOffset;
    return {};
}

void TIpEditAccessible::deleteText(int AStartOffset, int AEndOffset) {
    replaceText(AStartOffset, AEndOffset, {});
}

void TIpEditAccessible::insertText(int AOffset, const QString& AText) {
    replaceText(AOffset, AOffset, AText);
}

void TIpEditAccessible::replaceText(int AStartOffset, int AEndOffset, const QString& AText) {
    TIPEdit* edit = Edit();
    const QString before = edit->DisplayText();
    const int start = std::clamp(std::min(AStartOffset, AEndOffset), 0, int(before.size()));
    const int end = std::clamp(std::max(AStartOffset, AEndOffset), start, int(before.size()));
    const QString after = before.left(start) + AText + before.mid(end);
    const auto fields = SplitTypedAddress(after);
    if (!fields)
        return; // not an address being typed: the edit stays as it was
    for (int i = 0; i < FieldCount; ++i)
        edit->FFields[i].Text = (*fields)[i];
    const auto [field, position] = FieldPosition(start + int(AText.size()));
    edit->FCurrent = field;
    edit->FCaret = position;
    edit->FSelected = false;
    edit->FEnteredText = edit->FFields[field].Text;
    edit->ContentChanged();
    IpEditCaretMoved(edit);
}

// Nothing is sent while no accessibility client is active. The change is reported as the whole old
// text removed at 0, then the whole new text inserted at 0.
void IpEditTextChanged(TIPEdit* AEdit, const QString& ABefore) {
    if (!QAccessible::isActive())
        return;
    const QString after = AEdit->DisplayText();
    // Removed and inserted apart: each reaches the bridge as a change of its own.
    if (!ABefore.isEmpty()) {
        QAccessibleTextRemoveEvent removed(AEdit, 0, ABefore);
        QAccessible::updateAccessibility(&removed);
    }
    if (!after.isEmpty()) {
        QAccessibleTextInsertEvent inserted(AEdit, 0, after);
        QAccessible::updateAccessibility(&inserted);
    }
}

// The position is read from the edit's own text interface, so it matches what cursorPosition
// reports to clients.
void IpEditCaretMoved(TIPEdit* AEdit) {
    if (!QAccessible::isActive() || !AEdit->hasFocus())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(AEdit);
    if (!iface || !iface->textInterface())
        return;
    QAccessibleTextCursorEvent event(AEdit, iface->textInterface()->cursorPosition());
    QAccessible::updateAccessibility(&event);
}
