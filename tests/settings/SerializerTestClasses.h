/*
 * Declares QObject types whose Qt properties feed the XML serializer in tests. TKinds carries one
 * property per scalar kind, plus the kinds its own comment lists as never stored. TChild and
 * TGrandChild give a nested object and an inherited property list, and TChildren wraps TChild in
 * an owned collection. TParent ties these together through owned subobjects, a non-owned pointer,
 * a collection and a string list. Tests set the public F fields directly and compare them after a
 * round trip.
 */
#pragma once
// Classes with one published property of every kind the serializer meets.
#include "uDXMLSerializer.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QVariant>
#include <memory>

class TKinds : public QObject {
    Q_OBJECT
public:
    enum TColor { clRed, clGreen, clBlue };
    Q_ENUM(TColor)
    enum TStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsAll = 7 };
    // Q_DECLARE_FLAGS makes TStyles a QFlags over TStyle, so fsBold | fsItalic (1 | 2 = 3) is a
    // set of bits rather than one enumerator; fsAll (7) covers all three bits, and Q_FLAG lets the
    // meta-object name them.
    Q_DECLARE_FLAGS(TStyles, TStyle)
    Q_FLAG(TStyles)

private:
    Q_PROPERTY(int Count MEMBER FCount)
    Q_PROPERTY(uint Size MEMBER FSize)
    Q_PROPERTY(short Small MEMBER FSmall)
    Q_PROPERTY(bool Enabled MEMBER FEnabled)
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_PROPERTY(TStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(QDateTime Stamp MEMBER FStamp)
    Q_PROPERTY(QString Text MEMBER FText)
    Q_PROPERTY(QByteArray Bytes MEMBER FBytes)
    Q_PROPERTY(QChar Letter MEMBER FLetter)
    Q_PROPERTY(char AnsiLetter MEMBER FAnsiLetter)
    Q_PROPERTY(QVariant Value MEMBER FValue)
    Q_PROPERTY(QStringList Words MEMBER FWords)
    // Never stored: 64-bit integers, records, read-only scalars, unstored properties.
    Q_PROPERTY(qint64 Big MEMBER FBig)
    Q_PROPERTY(QPoint Where MEMBER FWhere)
    Q_PROPERTY(QString Fixed READ Fixed)
    Q_PROPERTY(QString Hidden MEMBER FHidden STORED false)

public:
    using QObject::QObject;
    // Fixed has a getter and no setter, so FFixed's initial "fixed" is what the property always
    // reads.
    QString Fixed() const { return FFixed; }
    TStyles Style() const { return FStyle; }
    void SetStyle(TStyles AValue) { FStyle = AValue; }

    int FCount = 0;
    uint FSize = 0;
    short FSmall = 0;
    bool FEnabled = true;
    TColor FColor = clRed;
    TStyles FStyle;
    double FRatio = 0;
    QDateTime FStamp;
    QString FText;
    QByteArray FBytes;
    QChar FLetter = u'a';
    char FAnsiLetter = 'b';
    QVariant FValue;
    QStringList FWords;
    qint64 FBig = 0;
    QPoint FWhere;
    QString FFixed = QStringLiteral("fixed");
    QString FHidden;
};

// Gives TStyle values an operator | that yields TStyles rather than int.
Q_DECLARE_OPERATORS_FOR_FLAGS(TKinds::TStyles)

class TChild : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(int Tag MEMBER FTag)
public:
    using QObject::QObject;
    QString FCaption;
    int FTag = 0;
};

// Ancestors' properties come first.
class TGrandChild : public TChild {
    Q_OBJECT
    Q_PROPERTY(QString Extra MEMBER FExtra)
public:
    using TChild::TChild;
    QString FExtra;
};

class TChildren : public TDOwnedCollection<TChild> {
    Q_OBJECT
public:
    using TDOwnedCollection::TDOwnedCollection;
};

class TParent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Lang MEMBER FLang)
    Q_PROPERTY(TChild* Child READ Child)
    Q_PROPERTY(TChild* Spare MEMBER FSpare)
    Q_PROPERTY(TChildren* Items READ Items)
    Q_PROPERTY(TDStrings* Lines READ Lines)
    Q_PROPERTY(bool Flag MEMBER FFlag)
public:
    using QObject::QObject;
    TChild* Child() const { return FChild.get(); }
    TChildren* Items() const { return FItems.get(); }
    TDStrings* Lines() const { return FLines.get(); }

    QString FLang = QStringLiteral("default");
    // These are created at construction, so Child(), Items() and Lines() return live objects from
    // the start, and the unique_ptrs free them with the parent.
    std::unique_ptr<TChild> FChild = std::make_unique<TChild>();
    TChild* FSpare = nullptr; // not owned
    std::unique_ptr<TChildren> FItems = std::make_unique<TChildren>();
    std::unique_ptr<TDStrings> FLines = std::make_unique<TDStrings>();
    bool FFlag = true;
};
