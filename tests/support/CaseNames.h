#pragma once
// Names of parameterised cases, for their PrintTo: GoogleTest lists a case under its printed
// parameter and ctest names the test after it, so the name is one line of the case's own data,
// the same in every build (a struct without a PrintTo prints as a dump of its bytes, addresses
// included). Free of Qt for the tool's tests; the QString forms where Qt is linked.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#ifdef QT_CORE_LIB
#include <QString>
#include <QStringList>
#endif

namespace case_names {

// One code unit in printable ASCII, or as an escape: "\n", "\xC3" (a byte), "\u00E9".
inline void AppendEscaped(unsigned AUnit, bool AByte, std::string& AText) {
    if (AUnit == '\t') {
        AText += "\\t";
    } else if (AUnit == '\n') {
        AText += "\\n";
    } else if (AUnit == '\r') {
        AText += "\\r";
    } else if (AUnit >= 0x20 && AUnit < 0x7F) {
        AText += char(AUnit);
    } else {
        char escape[8];
        std::snprintf(escape, sizeof escape, AByte ? "\\x%02X" : "\\u%04X", AUnit);
        AText += escape;
    }
}

template <typename Items, typename Word> std::string Joined(const Items& AItems, Word AWord) {
    std::string list;
    for (const auto& item : AItems) {
        if (!list.empty())
            list += ' ';
        list += AWord(item);
    }
    return list.empty() ? std::string("(none)") : list;
}

} // namespace case_names

// The text in printable ASCII, anything else escaped; empty stays empty.
inline std::string CaseEscaped(std::string_view AText) {
    std::string text;
    for (const char c : AText)
        case_names::AppendEscaped(static_cast<unsigned char>(c), true, text);
    return text;
}

// The escaped text, "(empty)" for the empty text.
inline std::string CaseText(std::string_view AText) {
    return AText.empty() ? std::string("(empty)") : CaseEscaped(AText);
}

// The escaped text in double quotes, where blanks at its ends and the empty text show.
inline std::string CaseQuoted(std::string_view AText) {
    return '"' + CaseEscaped(AText) + '"';
}

// The items joined by blanks as a command line shows them, an empty item or one with a blank in
// double quotes; "(none)" without any item.
inline std::string CaseWord(std::string_view AItem) {
    return AItem.empty() || AItem.find(' ') != std::string_view::npos ? CaseQuoted(AItem)
                                                                      : CaseEscaped(AItem);
}
// C strings (null: empty) pick these, not the QString forms.
inline std::string CaseText(const char* AText) {
    return CaseText(std::string_view(AText ? AText : ""));
}
inline std::string CaseQuoted(const char* AText) {
    return CaseQuoted(std::string_view(AText ? AText : ""));
}
inline std::string CaseWord(const char* AItem) {
    return CaseWord(std::string_view(AItem ? AItem : ""));
}
inline std::string CaseList(const std::vector<std::string>& AItems) {
    return case_names::Joined(
        AItems, [](const std::string& AItem) { return CaseWord(std::string_view(AItem)); });
}
inline std::string CaseList(const std::vector<const char*>& AItems) {
    return case_names::Joined(AItems, [](const char* AItem) { return CaseWord(AItem); });
}

#ifdef QT_CORE_LIB
inline std::string CaseEscaped(const QString& AText) {
    std::string text;
    for (const QChar c : AText)
        case_names::AppendEscaped(c.unicode(), false, text);
    return text;
}
inline std::string CaseText(const QString& AText) {
    return AText.isEmpty() ? std::string("(empty)") : CaseEscaped(AText);
}
inline std::string CaseQuoted(const QString& AText) {
    return '"' + CaseEscaped(AText) + '"';
}
inline std::string CaseWord(const QString& AItem) {
    return AItem.isEmpty() || AItem.contains(u' ') ? CaseQuoted(AItem) : CaseEscaped(AItem);
}
inline std::string CaseList(const QStringList& AItems) {
    return case_names::Joined(AItems, [](const QString& AItem) { return CaseWord(AItem); });
}
#endif
