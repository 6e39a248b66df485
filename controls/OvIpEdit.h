#pragma once
// The entry control for one IPv4 address: four numeric fields separated by dots, each limited
// to a range, with a blank state distinct from any address.
//
// Keyboard: digits fill the current field and move on when it is full; "." (or a space) moves
// to the next field; Backspace at the start of a field goes back into the previous one; Left,
// Right, Home and End move the caret across the fields; Ctrl+V pastes a dotted address into
// all four fields (other text is typed into the current field); Ctrl+C copies the address.
// A value above its field's range is brought back to the highest allowed as it is typed, one
// below it to the lowest when the field is left.
#include "uCustomControl.h"

#include <QObject>
#include <array>

// The allowed range of each of the four fields. Writing a bound pulls the other one along when
// they would cross.
class TIpRanges : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint8 Field0Low READ Field0Low WRITE SetField0Low)
    Q_PROPERTY(quint8 Field0High READ Field0High WRITE SetField0High)
    Q_PROPERTY(quint8 Field1Low READ Field1Low WRITE SetField1Low)
    Q_PROPERTY(quint8 Field1High READ Field1High WRITE SetField1High)
    Q_PROPERTY(quint8 Field2Low READ Field2Low WRITE SetField2Low)
    Q_PROPERTY(quint8 Field2High READ Field2High WRITE SetField2High)
    Q_PROPERTY(quint8 Field3Low READ Field3Low WRITE SetField3Low)
    Q_PROPERTY(quint8 Field3High READ Field3High WRITE SetField3High)

public:
    explicit TIpRanges(QObject* AParent = nullptr) : QObject(AParent) {}

    // AField 0 to 3; others raise EArgumentError.
    quint8 Low(int AField) const;
    quint8 High(int AField) const;
    void SetLow(int AField, quint8 AValue);
    void SetHigh(int AField, quint8 AValue);
    // Takes all eight bounds of ASource; OnChange fires once when anything changed.
    void Assign(const TIpRanges& ASource);

    quint8 Field0Low() const { return Low(0); }
    void SetField0Low(quint8 AValue) { SetLow(0, AValue); }
    quint8 Field0High() const { return High(0); }
    void SetField0High(quint8 AValue) { SetHigh(0, AValue); }
    quint8 Field1Low() const { return Low(1); }
    void SetField1Low(quint8 AValue) { SetLow(1, AValue); }
    quint8 Field1High() const { return High(1); }
    void SetField1High(quint8 AValue) { SetHigh(1, AValue); }
    quint8 Field2Low() const { return Low(2); }
    void SetField2Low(quint8 AValue) { SetLow(2, AValue); }
    quint8 Field2High() const { return High(2); }
    void SetField2High(quint8 AValue) { SetHigh(2, AValue); }
    quint8 Field3Low() const { return Low(3); }
    void SetField3Low(quint8 AValue) { SetLow(3, AValue); }
    quint8 Field3High() const { return High(3); }
    void SetField3High(quint8 AValue) { SetHigh(3, AValue); }

    TNotifyEvent OnChange;

private:
    void Changed();

    std::array<quint8, 4> FLow{0, 0, 0, 0};
    std::array<quint8, 4> FHigh{255, 255, 255, 255};
};

// FieldNum 0 to 3; NewValue is the field's new value (-1 for a blank field), which the handler
// may replace (a value outside the field's range is brought into it, -1 blanks the field).
using TIPFieldChangedEvent = std::function<void(TEventSender Sender, int FieldNum, int& NewValue)>;

// The four numbers of an address packed into 32 bits, field 0 in the most significant byte.
// Raises EConvertError ("<text> is not a valid IP address") unless AText is an address by the
// one rule every reader of addresses keeps (uIpv4.h).
quint32 ParseIpAddress(const QString& AText);
QString FormatIpAddress(quint32 AAddress);

class TIPEdit : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(TIpRanges* Ranges READ Ranges WRITE SetRanges)
    // Derived from WinAddress and the blank state, so not stored (nor translated) itself.
    Q_PROPERTY(QString Address READ Address WRITE SetAddress STORED false)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(quint32 WinAddress READ WinAddress WRITE SetWinAddress)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)

public:
    explicit TIPEdit(QWidget* AParent = nullptr, const QString& AName = {});
    ~TIPEdit() override;

    // Blanks all four fields (the address reads 0.0.0.0 then).
    void Clear();
    // All four fields are blank.
    bool IsEmpty() const;
    // The dotted address; blank fields read as 0.
    QString Address() const;
    // Fills all four fields from dotted text; raises EConvertError and changes nothing when
    // the text is not an address.
    void SetAddress(const QString& AValue);
    // The packed address; blank fields count as 0.
    quint32 WinAddress() const;
    // Fills all four fields from the packed address.
    void SetWinAddress(quint32 AValue);
    // Puts the caret into field AField (0 to 3), its content selected.
    void SetFocusField(int AField);
    // Applies the ranges again (the ranges' OnChange runs it).
    void RangeChanged();

    TIpRanges* Ranges() const { return FRanges; }
    // Copies the bounds of AValue; the control keeps its own ranges object.
    void SetRanges(TIpRanges* AValue);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool AValue);
    bool TabStop() const { return focusPolicy() != Qt::ClickFocus; }
    void SetTabStop(bool AValue) { setFocusPolicy(AValue ? Qt::StrongFocus : Qt::ClickFocus); }

    // The text of field AField (empty when blank) and the field holding the caret.
    QString FieldText(int AField) const;
    int CurrentField() const { return FCurrent; }
    // The fields as shown, joined by dots ("192.168..1" while two are typed); empty while all
    // four are blank. What assistive technology reads as the control's text.
    QString DisplayText() const;

    TIPFieldChangedEvent OnIPFieldChange;
    // Raised whenever the address shown changes, by typing or by code.
    TNotifyEvent OnChange;

    QSize sizeHint() const override;

protected:
    // The step that raises OnChange.
    virtual void Change();

    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    friend class TIpEditAccessible;

    struct TField {
        QString Text; // up to three digits; empty when blank
    };

    void ApplyAutoSize();
    QRect FieldRect(int AField) const;
    int FieldAt(const QPoint& APos) const;
    // The rectangle the text of field AField is drawn in, centred in the field.
    QRect FieldTextRect(int AField) const;
    // The caret position in field AField nearest to the x coordinate AX.
    int CaretAt(int AField, int AX) const;
    int FieldValue(int AField) const;
    void SetFieldValue(int AField, int AValue);
    void TypeDigit(QChar ADigit);
    void Backspace();
    void DeleteForward();
    void Paste();
    // Leaves the current field (commits its value, raises OnIPFieldChange) and enters AField
    // with the caret at ACaret, or the whole content selected when ACaret is -1.
    void MoveTo(int AField, int ACaret);
    void CommitField();
    void ContentChanged();

    std::array<TField, 4> FFields;
    TIpRanges* FRanges; // owned through the QObject tree
    int FCurrent = 0;
    int FCaret = 0;
    bool FSelected = false; // the current field's text is selected
    QString FEnteredText;   // the current field's text when the caret entered it
    bool FAutoSize = true;
    bool FCtl3D = true;
    bool FCreating = true;
    QString FShownText; // DisplayText() as last announced
};
