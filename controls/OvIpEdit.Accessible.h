#pragma once
// The IP address edit as assistive technology sees it: an editable single-line text, named by
// its buddy label, whose text (through the text interface, as a stock line edit's) is the
// address as shown, with the caret and the selected field as caret and selection; text can be
// written through the editable-text interface when the result is still an address being
// typed. Also the notifications the edit sends when its text or caret changes.
#include <QAccessibleWidget>
#include <utility>

class TIPEdit;

class TIpEditAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TIpEditAccessible(TIPEdit* AEdit);

    QString text(QAccessible::Text AText) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType AType) override;

    void selection(int ASelectionIndex, int* AStartOffset, int* AEndOffset) const override;
    int selectionCount() const override;
    void addSelection(int AStartOffset, int AEndOffset) override;
    void removeSelection(int ASelectionIndex) override;
    void setSelection(int ASelectionIndex, int AStartOffset, int AEndOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int APosition) override;
    QString text(int AStartOffset, int AEndOffset) const override;
    int characterCount() const override;
    QRect characterRect(int AOffset) const override;
    int offsetAtPoint(const QPoint& APoint) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int AOffset, int* AStartOffset, int* AEndOffset) const override;

    void deleteText(int AStartOffset, int AEndOffset) override;
    void insertText(int AOffset, const QString& AText) override;
    void replaceText(int AStartOffset, int AEndOffset, const QString& AText) override;

private:
    TIPEdit* Edit() const;
    // Where field AField starts in the text.
    int FieldOffset(int AField) const;
    // The field and the position in it of the text offset AOffset.
    std::pair<int, int> FieldPosition(int AOffset) const;
};

// The text of AEdit changed from ABefore to what it shows now.
void IpEditTextChanged(TIPEdit* AEdit, const QString& ABefore);
// The caret or the selected field of AEdit moved.
void IpEditCaretMoved(TIPEdit* AEdit);
