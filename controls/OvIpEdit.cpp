/*
 * Implements a four-field IPv4 entry widget and the per-field ranges it enforces. Keys, pastes and
 * clicks edit the current field's digit string in FFields through TypeDigit, Backspace,
 * DeleteForward, Paste and MoveTo. Leaving a field runs CommitField, which clamps the value into
 * TIpRanges, lets OnIPFieldChange replace it and then writes the normalised text back. Every edit
 * ends in ContentChanged, which repaints, announces a changed display text once and raises
 * OnChange except while the constructor runs. The packed 32-bit address is read and written by
 * WinAddress and SetWinAddress, and the dotted string forms go through ParseIpAddress and
 * FormatIpAddress.
 */
#include "OvIpEdit.h"

#include "OvIpEdit.Accessible.h"
#include "uApplication.h"
#include "uDottedAddress.h"
#include "uExceptions.h"
#include "uIpv4.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <optional>

namespace {

// Fixed by the IPv4 format: four octets, each at most three decimal digits.
constexpr int FieldCount = 4;
constexpr int MaxDigits = 3;

// Shared bounds check for every public call that takes a field index, so an index outside 0 to 3
// fails loudly instead of indexing past the arrays.
void CheckField(int AField) {
    if (AField < 0 || AField >= FieldCount)
        throw EArgumentError(QStringLiteral("Field index %1 out of range").arg(AField));
}

} // namespace

quint8 TIpRanges::Low(int AField) const {
    CheckField(AField);
    return FLow[AField];
}

quint8 TIpRanges::High(int AField) const {
    CheckField(AField);
    return FHigh[AField];
}

// Raising the low bound above the high bound drags the high bound up with it, so the pair never
// crosses. For example, with a high bound of 100, SetLow(0, 200) leaves both bounds at 200.
void TIpRanges::SetLow(int AField, quint8 AValue) {
    CheckField(AField);
    // Writing the same value again returns before anything changes, so OnChange does not fire.
    if (FLow[AField] == AValue)
        return;
    FLow[AField] = AValue;
    if (FHigh[AField] < AValue)
        FHigh[AField] = AValue;
    Changed();
}

// The mirror of SetLow: SetHigh(0, 50) with a low bound of 100 leaves both bounds at 50.
void TIpRanges::SetHigh(int AField, quint8 AValue) {
    CheckField(AField);
    if (FHigh[AField] == AValue)
        return;
    FHigh[AField] = AValue;
    if (AValue < FLow[AField])
        FLow[AField] = AValue;
    Changed();
}

void TIpRanges::Assign(const TIpRanges& ASource) {
    // Self-assignment and identical bounds return early, so a no-op Assign never fires OnChange.
    if (&ASource == this || (FLow == ASource.FLow && FHigh == ASource.FHigh))
        return;
    FLow = ASource.FLow;
    FHigh = ASource.FHigh;
    Changed();
}

void TIpRanges::Changed() {
    // The sender is passed as nullptr, not as this object.
    if (OnChange)
        OnChange(nullptr);
}

// Hands the UTF-16 buffer of AText to ParseIp as a u16string_view over the same characters, with
// no conversion. An empty optional from the parser becomes EConvertError.
quint32 ParseIpAddress(const QString& AText) {
    const QStringView text(AText);
    const auto address = ParseIp(std::u16string_view(text.utf16(), std::size_t(text.size())));
    if (!address)
        throw EConvertError(AText + QStringLiteral(" is not a valid IP address"));
    return IpToNumber(*address);
}

QString FormatIpAddress(quint32 AAddress) {
    return QString::fromStdString(FormatIp(NumberToIp(AAddress)));
}

TIPEdit::TIPEdit(QWidget* AParent, const QString& AName)
    : TCustomControl(AParent, AName), FRanges(new TIpRanges(this)) {
    // Any change to the ranges repaints the control.
    FRanges->OnChange = [this](TEventSender) { RangeChanged(); };
    // Input methods are turned off, so keystrokes reach keyPressEvent as plain key events.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    resize(120, 25);
    // Starts every field at "0". FCreating is still true here, so ContentChanged raises no
    // OnChange during construction.
    SetWinAddress(0);
    ApplyAutoSize();
    // Cleared last, so OnChange can fire from the first edit after construction.
    FCreating = false;
}

TIPEdit::~TIPEdit() {
    // FRanges is a QObject child and is deleted by ~QObject after this body has run. Clearing the
    // callback keeps a late change from calling RangeChanged on a half-destroyed control through
    // the captured this.
    FRanges->OnChange = nullptr;
}

void TIPEdit::Clear() {
    for (TField& field : FFields)
        field.Text.clear();
    FCaret = 0;
    FEnteredText.clear();
    ContentChanged();
}

bool TIPEdit::IsEmpty() const {
    return std::all_of(FFields.begin(), FFields.end(),
                       [](const TField& AField) { return AField.Text.isEmpty(); });
}

QString TIPEdit::Address() const {
    return FormatIpAddress(WinAddress());
}

void TIPEdit::SetAddress(const QString& AValue) {
    SetWinAddress(ParseIpAddress(AValue));
}

quint32 TIPEdit::WinAddress() const {
    quint32 result = 0;
    for (int i = 0; i < FieldCount; ++i)
        result = (result << 8) + quint32(std::max(0, FieldValue(i)));
    return result;
}

// Byte i is taken from bit 24 − 8i, so field 0 gets the top byte. Values are written as given,
// without clamping to the ranges.
void TIPEdit::SetWinAddress(quint32 AValue) {
    for (int i = 0; i < FieldCount; ++i)
        FFields[i].Text = QString::number((AValue >> (8 * (3 - i))) & 0xFF);
    // Keeps the caret inside the new text of the current field, and resets FEnteredText so the new
    // value does not count as a pending edit.
    FCaret = std::min<int>(FCaret, FFields[FCurrent].Text.size());
    FEnteredText = FFields[FCurrent].Text;
    ContentChanged();
}

void TIPEdit::SetFocusField(int AField) {
    CheckField(AField);
    MoveTo(AField, -1);
    RangeChanged();
}

void TIPEdit::RangeChanged() {
    // Ranges limit what is typed; the values already shown stay until a field is left.
    update();
}

void TIPEdit::SetRanges(TIpRanges* AValue) {
    // Null, or the control's own ranges object, is ignored. Any other object only has its bounds
    // copied, so the caller keeps ownership of it.
    if (AValue && AValue != FRanges)
        FRanges->Assign(*AValue);
}

void TIPEdit::SetAutoSize(bool AValue) {
    if (FAutoSize == AValue)
        return;
    FAutoSize = AValue;
    ApplyAutoSize();
}

void TIPEdit::SetCtl3D(bool AValue) {
    if (FCtl3D == AValue)
        return;
    FCtl3D = AValue;
    ApplyAutoSize();
    update();
}

QString TIPEdit::FieldText(int AField) const {
    CheckField(AField);
    return FFields[AField].Text;
}

QString TIPEdit::DisplayText() const {
    if (IsEmpty())
        return {};
    // Blank fields stay as empty strings between the dots, so "192", "168", "", "1" gives
    // "192.168..1".
    QStringList texts;
    for (const TField& field : FFields)
        texts.append(field.Text);
    return texts.join(u'.');
}

QSize TIPEdit::sizeHint() const {
    return QSize(120, FAutoSize ? height() : 25);
}

void TIPEdit::Change() {
    if (OnChange)
        OnChange(this);
}

void TIPEdit::ApplyAutoSize() {
    if (!FAutoSize) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // The style's frame width stands in for the system border height.
    const int border =
        std::max(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
    // The height is the font's line height plus 8 frame widths, or 6 when flat. For example, a
    // 16-pixel font and a 2-pixel frame give 32, or 28 when Ctl3D is off.
    setFixedHeight(fontMetrics().height() + (FCtl3D ? 8 : 6) * border);
}

QRect TIPEdit::FieldRect(int AField) const {
    // Splits the area inside the frame into four equal columns. For example, a width of 120 and a
    // frame of 2 give columns 29 pixels wide, with field 1 starting at x = 31.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QRect inner = rect().adjusted(frame, frame, -frame, -frame);
    const int w = inner.width() / FieldCount;
    return QRect(inner.left() + AField * w, inner.top(), w, inner.height());
}

int TIPEdit::FieldAt(const QPoint& APos) const {
    // Returns the first field whose column reaches past APos.x(). Points beyond the last column
    // fall to field 3.
    for (int i = 0; i < FieldCount; ++i)
        if (APos.x() < FieldRect(i).right() + 1)
            return i;
    return FieldCount - 1;
}

QRect TIPEdit::FieldTextRect(int AField) const {
    const QRect box = FieldRect(AField);
    const int width = fontMetrics().horizontalAdvance(FFields[AField].Text);
    return QRect(box.center().x() - width / 2, box.top(), width, box.height());
}

int TIPEdit::CaretAt(int AField, int AX) const {
    const QString& text = FFields[AField].Text;
    const QFontMetrics metrics = fontMetrics();
    const int left = FieldTextRect(AField).left();
    // A click before the middle of character i puts the caret in front of that character. For
    // example, with text "12", a text left edge of 10 and 8-pixel digits, x = 13 gives 0, x = 20
    // gives 1 and x = 25 gives 2.
    for (int i = 0; i < text.size(); ++i)
        if (AX < left + metrics.horizontalAdvance(text.left(i + 1)) -
                     metrics.horizontalAdvance(text.at(i)) / 2)
            return i;
    return int(text.size());
}

int TIPEdit::FieldValue(int AField) const {
    const QString& text = FFields[AField].Text;
    if (text.isEmpty())
        return -1;
    const int value = text.toInt();
    // A field being typed may still be below its range; it reads as the lowest allowed.
    if (AField == FCurrent && hasFocus())
        return std::max<int>(value, FRanges->Low(AField));
    return value;
}

// A negative value blanks the field. Any other value is clamped into the field's range before it
// becomes text.
void TIPEdit::SetFieldValue(int AField, int AValue) {
    FFields[AField].Text =
        AValue < 0
            ? QString()
            : QString::number(std::clamp<int>(AValue, FRanges->Low(AField), FRanges->High(AField)));
}

void TIPEdit::TypeDigit(QChar ADigit) {
    QString& text = FFields[FCurrent].Text;
    // A selected field is replaced by the first digit typed, as in a normal text box.
    if (FSelected) {
        text.clear();
        FCaret = 0;
        FSelected = false;
    }
    // In a full field, a digit typed with the caret at the end spills into the next field, which
    // MoveTo enters selected, so the recursive call replaces it. A full last field, or a caret in
    // the middle, drops the digit.
    if (text.size() >= MaxDigits) {
        if (FCurrent < FieldCount - 1 && FCaret == text.size()) {
            MoveTo(FCurrent + 1, -1);
            TypeDigit(ADigit);
        }
        return;
    }
    QString typed = text;
    typed.insert(FCaret, ADigit);
    // Digits stay as typed, leading zeros too, so three of them fill the field ("001" moves on
    // as "192" does); the field shows its value once it is left.
    const int high = FRanges->High(FCurrent);
    // An over-range entry snaps to the high bound, with the caret after it. For example, with a
    // high bound of 255, typing 9 after "25" gives "255", caret 3, and the field then moves on
    // because it holds three digits.
    if (typed.toInt() > high) {
        typed = QString::number(high);
        FCaret = int(typed.size());
    } else {
        ++FCaret;
    }
    text = typed;
    ContentChanged();
    if (text.size() >= MaxDigits && FCurrent < FieldCount - 1)
        MoveTo(FCurrent + 1, -1);
}

void TIPEdit::Backspace() {
    QString& text = FFields[FCurrent].Text;
    // A selected, non-empty field is cleared whole.
    if (FSelected && !text.isEmpty()) {
        text.clear();
        FCaret = 0;
        FSelected = false;
        ContentChanged();
        return;
    }
    FSelected = false;
    if (FCaret > 0) {
        text.remove(FCaret - 1, 1);
        --FCaret;
        ContentChanged();
    } else if (FCurrent > 0) {
        MoveTo(FCurrent - 1, int(FFields[FCurrent - 1].Text.size()));
    }
}

void TIPEdit::DeleteForward() {
    QString& text = FFields[FCurrent].Text;
    // A selection is consumed even when the field is empty, but nothing is reported in that case.
    if (FSelected) {
        FSelected = false;
        if (text.isEmpty())
            return;
        text.clear();
        FCaret = 0;
    } else if (FCaret < text.size()) {
        text.remove(FCaret, 1);
    } else {
        return;
    }
    ContentChanged();
}

void TIPEdit::Paste() {
    const QString text = QApplication::clipboard()->text().trimmed();
    // An address anywhere in the text fills all four fields, whole; a plain number within the
    // current field's range replaces that field; anything else changes nothing, so no number
    // ever lands in a field it was not meant for.
    if (const auto address = FirstDottedAddress(text)) {
        // Every octet goes through SetFieldValue, so each one is clamped into its own field's
        // range.
        const std::array<int, FieldCount> octets{address->A, address->B, address->C, address->D};
        for (int i = 0; i < FieldCount; ++i)
            SetFieldValue(i, octets[i]);
        // The caret ends in the last field. The field that held it before is not committed here.
        FCurrent = FieldCount - 1;
    } else if (const int value = text.toInt();
               !text.isEmpty() && text.size() <= MaxDigits &&
               std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
               value >= FRanges->Low(FCurrent) && value <= FRanges->High(FCurrent)) {
        SetFieldValue(FCurrent, value);
    } else {
        return;
    }
    // Whatever was filled becomes the baseline in FEnteredText, so a CommitField right after a
    // paste sees no edit for this field.
    FCaret = int(FFields[FCurrent].Text.size());
    FSelected = false;
    FEnteredText = FFields[FCurrent].Text;
    ContentChanged();
}

void TIPEdit::MoveTo(int AField, int ACaret) {
    // The old field is committed only when the field actually changes. Moving within one field
    // leaves its text as typed.
    if (AField != FCurrent) {
        CommitField();
        FCurrent = AField;
        FEnteredText = FFields[AField].Text;
    }
    const int size = int(FFields[AField].Text.size());
    // ACaret −1 selects the whole text, but only in a non-empty field. An empty field just gets
    // the caret at 0.
    FSelected = ACaret < 0 && size > 0;
    FCaret = ACaret < 0 ? size : std::min(ACaret, size);
    update();
    IpEditCaretMoved(this);
}

void TIPEdit::CommitField() {
    TField& field = FFields[FCurrent];
    // The value is clamped into the field's range. A blank field stays at −1.
    int value = field.Text.isEmpty() ? -1 : field.Text.toInt();
    if (value >= 0)
        value = std::clamp<int>(value, FRanges->Low(FCurrent), FRanges->High(FCurrent));
    // Returns early only when the text is unchanged since entry and already in canonical form.
    // "007" therefore passes on and is rewritten as "7". A blank field never returns here, because
    // −1 formats as "-1".
    if (field.Text == FEnteredText && QString::number(value) == field.Text)
        return;
    if (OnIPFieldChange)
        OnIPFieldChange(this, FCurrent, value);
    const QString before = field.Text;
    // The handler may have written any value. Values below −1 are brought to −1 and blank the
    // field, and others are clamped again by SetFieldValue.
    SetFieldValue(FCurrent, std::max(-1, value));
    FEnteredText = field.Text;
    // Text that was already canonical after the handler raises no further notification.
    if (field.Text != before)
        ContentChanged();
}

void TIPEdit::ContentChanged() {
    update();
    const QString shown = DisplayText();
    // The text-change notification fires only when the dotted display text differs, and it
    // receives the previous text.
    if (shown != FShownText) {
        const QString before = FShownText;
        FShownText = shown;
        IpEditTextChanged(this, before);
    }
    if (!FCreating)
        Change();
}

void TIPEdit::Paint(QPainter& ACanvas, const QRect&) {
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    // Drawn as a sunken line-edit panel from the current style. Without Ctl3D, the frame is drawn
    // flat.
    frame.state |= QStyle::State_Sunken;
    if (!FCtl3D)
        frame.features = QStyleOptionFrame::Flat;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &ACanvas, this);

    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor textColor = palette().color(group, QPalette::Text);
    const QFontMetrics metrics = fontMetrics();
    const bool focused = hasFocus();
    for (int i = 0; i < FieldCount; ++i) {
        const QRect box = FieldRect(i);
        const QString& text = FFields[i].Text;
        const QRect textRect = FieldTextRect(i);
        // The selection highlight is only the height of the text line, centred vertically, and is
        // drawn only while the control has focus.
        if (focused && i == FCurrent && FSelected && !text.isEmpty()) {
            const QRect highlight(textRect.left(), box.center().y() - metrics.height() / 2,
                                  textRect.width(), metrics.height());
            ACanvas.fillRect(highlight, palette().color(group, QPalette::Highlight));
            ACanvas.setPen(palette().color(group, QPalette::HighlightedText));
        } else {
            ACanvas.setPen(textColor);
        }
        ACanvas.drawText(textRect, Qt::AlignCenter, text);
        if (i < FieldCount - 1) {
            ACanvas.setPen(textColor);
            // The separating dot sits in a 6-pixel strip that straddles the boundary between this
            // field and the next.
            ACanvas.drawText(QRect(box.right() - 2, box.top(), 6, box.height()), Qt::AlignCenter,
                             QStringLiteral("."));
        }
        // The caret is a 1-pixel bar after the first FCaret characters. It is hidden while a
        // selection is shown.
        if (focused && i == FCurrent && !FSelected) {
            const int x = textRect.left() + metrics.horizontalAdvance(text.left(FCaret));
            const int top = box.center().y() - metrics.height() / 2;
            ACanvas.fillRect(QRect(x, top, 1, metrics.height()), textColor);
        }
    }
}

void TIPEdit::keyPressEvent(QKeyEvent* AEvent) {
    HandleExceptions([&] {
        if (AEvent->matches(QKeySequence::Paste)) {
            Paste();
            return;
        }
        if (AEvent->matches(QKeySequence::Copy)) {
            // Copies the dotted address, with blank fields written as 0, unless all four fields
            // are blank.
            if (!IsEmpty())
                QApplication::clipboard()->setText(Address());
            return;
        }
        const int size = int(FFields[FCurrent].Text.size());
        switch (AEvent->key()) {
        case Qt::Key_Left:
            // With a selection, Left collapses the caret to the start of the field. Otherwise it
            // steps back one character, and from position 0 it crosses into the previous field's
            // end.
            if (FSelected)
                MoveTo(FCurrent, 0);
            else if (FCaret > 0)
                MoveTo(FCurrent, FCaret - 1);
            else if (FCurrent > 0)
                MoveTo(FCurrent - 1, int(FFields[FCurrent - 1].Text.size()));
            return;
        case Qt::Key_Right:
            // Right mirrors Left: it collapses to the end of the field, steps one character, or
            // crosses into the next field at position 0.
            if (FSelected)
                MoveTo(FCurrent, size);
            else if (FCaret < size)
                MoveTo(FCurrent, FCaret + 1);
            else if (FCurrent < FieldCount - 1)
                MoveTo(FCurrent + 1, 0);
            return;
        case Qt::Key_Home:
            MoveTo(0, 0);
            return;
        case Qt::Key_End:
            MoveTo(FieldCount - 1, int(FFields[FieldCount - 1].Text.size()));
            return;
        case Qt::Key_Backspace:
            Backspace();
            return;
        case Qt::Key_Delete:
            DeleteForward();
            return;
        default:
            break;
        }
        const QString text = AEvent->text();
        // Keys held with Ctrl or Alt skip the character handling and go to the base class.
        if (text.size() == 1 && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar c = text.front();
            if (c >= u'0' && c <= u'9') {
                TypeDigit(c);
                return;
            }
            if (c == u'.' || c == u' ') {
                // A separator moves on only from a non-empty, unselected field that is not the
                // last, so repeated dots cannot skip fields.
                if (!FFields[FCurrent].Text.isEmpty() && !FSelected && FCurrent < FieldCount - 1)
                    MoveTo(FCurrent + 1, -1);
                return;
            }
            // Anything else typed is ignored, not passed on.
            if (c.isPrint())
                return;
        }
        TCustomControl::keyPressEvent(AEvent);
    });
}

void TIPEdit::mousePressEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        // The base class runs first. The caret is then placed from the click's field and x
        // coordinate.
        TCustomControl::mousePressEvent(AEvent);
        if (AEvent->button() != Qt::LeftButton)
            return;
        const int field = FieldAt(AEvent->position().toPoint());
        MoveTo(field, CaretAt(field, int(AEvent->position().x())));
    });
}

void TIPEdit::contextMenuEvent(QContextMenuEvent* AEvent) {
    HandleExceptions([&] {
        setFocus(Qt::OtherFocusReason);
        TCustomControl::contextMenuEvent(AEvent);
    });
}

void TIPEdit::focusInEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        // Records the baseline that CommitField later compares against.
        FEnteredText = FFields[FCurrent].Text;
        // OnEnter first: a handler may fill the control, whose field is then selected.
        TCustomControl::focusInEvent(AEvent);
        // Tab enters at field 0 and Backtab at field 3, each selected. Focus from a click keeps
        // the current field.
        if (AEvent->reason() == Qt::TabFocusReason || AEvent->reason() == Qt::BacktabFocusReason)
            MoveTo(AEvent->reason() == Qt::TabFocusReason ? 0 : FieldCount - 1, -1);
        update();
    });
}

void TIPEdit::focusOutEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        // Commits before the base class handles focus-out, so anything it runs already sees the
        // committed value.
        CommitField();
        FSelected = false;
        update();
        TCustomControl::focusOutEvent(AEvent);
    });
}

void TIPEdit::changeEvent(QEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::changeEvent(AEvent);
        // The auto-size height depends on the font metrics and the style's frame width, so it is
        // recomputed when either changes.
        if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::StyleChange)
            ApplyAutoSize();
    });
}
