#pragma once
// The tags an HTML label understands: a, font, br, b and div.
#include "HtmlLabel.Nodes.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

class THtmlTag {
public:
    THtmlTag(QString AName, bool ARequireClosure)
        : FName(std::move(AName)), FRequireClosure(ARequireClosure) {}
    virtual ~THtmlTag() = default;

    virtual std::unique_ptr<THtmlNode> CreateNode() { return std::make_unique<THtmlNode>(); }
    // AText is the text after the tag name; ANode the node just created for the tag.
    virtual void ApplyAttributes(const QString& AText, THtmlNode* ANode);

    const QString& Name() const { return FName; }
    bool RequireClosure() const { return FRequireClosure; }

private:
    QString FName;
    bool FRequireClosure;
};

class TLinkTag : public THtmlTag {
public:
    TLinkTag() : THtmlTag(QStringLiteral("a"), true) {}
    void ApplyAttributes(const QString& AText, THtmlNode* ANode) override;
    bool FLinkUnderline = true;
};

class TFontTag : public THtmlTag {
public:
    TFontTag() : THtmlTag(QStringLiteral("font"), true) {}
    void ApplyAttributes(const QString& AText, THtmlNode* ANode) override;
};

class TLineBreakTag : public THtmlTag {
public:
    TLineBreakTag() : THtmlTag(QStringLiteral("br"), false) {}
    void ApplyAttributes(const QString& AText, THtmlNode* ANode) override;
};

class TBoldTag : public THtmlTag {
public:
    TBoldTag() : THtmlTag(QStringLiteral("b"), true) {}
    void ApplyAttributes(const QString& AText, THtmlNode* ANode) override;
};

class TDivTag : public THtmlTag {
public:
    TDivTag() : THtmlTag(QStringLiteral("div"), false) {}
    void ApplyAttributes(const QString& AText, THtmlNode* ANode) override;
};

inline constexpr QStringView kDivSeparator = u" | ";
inline constexpr QStringView kLinkPrefix = u"link:";

// The value of attribute AName in an attribute text: items are split at blanks, tabs and
// line breaks outside single or double quotes; each is name=value, the name compared
// ignoring case, the value without one pair of surrounding double quotes. The first item
// of that name counts; items without "=" match nothing.
std::optional<QString> AttributeValue(QStringView AText, QStringView AName);

// An integer in decimal or, after "$" (or "0x"), hexadecimal, with an optional sign;
// nothing when the text is not one or does not fit 32 bits.
std::optional<std::int32_t> ParseInteger(QStringView AText);

// A colour named as in the standard colour table ("clRed", letter case ignored), or an
// integer as ParseInteger reads it.
std::optional<TColor> ParseColor(QStringView AText);
