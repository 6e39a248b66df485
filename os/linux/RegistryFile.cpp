/*
 * Turns one registry tree into the line-based store text and back. FormatRegistryStore walks the
 * tree depth first with an explicit stack and writes each key's header and values through
 * AppendKeyHeader and AppendData, using two escaping schemes: EncodeKeyName for key paths and
 * AppendQuoted for value names and texts. ParseRegistryStore splits the text into trimmed lines
 * and checks the first against kRegistryStoreHeader. It hands every other line to a LineParser;
 * header paths go to KeyIndex, which finds or creates the key that later value lines fill. Each
 * escape the writer produces is one the reader undoes, so a tree survives a write and a reload.
 */
#include "os/linux/RegistryFile.h"

#include "os/OsError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace os {

// The required first line of every store; ParseRegistryStore compares it with the trimmed first
// line and rejects the text on any difference.
const char* const kRegistryStoreHeader = "Zentrio Registry Store 1";

namespace {

const char* const kHex = "0123456789abcdef";

// Always two lowercase digits, high half first: byte 0x2A gives "2a" and byte 7 gives "07", so
// readers can take exactly two characters.
void AppendHexByte(std::string& out, unsigned char byte) {
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// Accepts either case, although the writers here only emit lowercase; -1 marks a non-digit, and
// every caller checks for it before using the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Key names: '%', the path delimiter '\\', control bytes and spaces at either end (lines are
// trimmed) become %XX, exactly what DecodeKeyName turns back.
std::string EncodeKeyName(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Only the first and last characters count as edge spaces: " a b " becomes "%20a b%20",
        // and the middle space stays as it is.
        const bool edgeSpace = c == ' ' && (i == 0 || i + 1 == name.size());
        if (c == '%' || c == '\\' || c < 0x20 || c == 0x7F || edgeSpace) {
            out += '%';
            AppendHexByte(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Backslash and quote are escaped so that Quoted finds the real closing quote, and other control
// bytes become \xXX (byte 1 gives \x01), so no value ever holds a raw newline that would split its
// line; bytes from 0x80 up pass through unchanged.
void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                AppendHexByte(out, c);
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Strings, multi-strings and dwords have their own prefixes; every other type, Binary included,
// falls through to the byte form below and reads value.data as a byte vector.
void AppendData(std::string& out, const RegValue& value) {
    switch (value.type) {
    case RegType::String:
        out += "sz:";
        AppendQuoted(out, std::get<std::string>(value.data));
        return;
    case RegType::ExpandString:
        out += "expand_sz:";
        AppendQuoted(out, std::get<std::string>(value.data));
        return;
    case RegType::MultiString: {
        out += "multi_sz:";
        bool first = true;
        for (const auto& item : std::get<std::vector<std::string>>(value.data)) {
            if (!first)
                out += ',';
            first = false;
            AppendQuoted(out, item);
        }
        return;
    }
    case RegType::DWord: {
        char buffer[16];
        // Always eight digits, so 42 is written dword:0000002a; the reader's HexNumber(8) accepts
        // one to eight digits.
        std::snprintf(buffer, sizeof buffer, "dword:%08x", std::get<std::uint32_t>(value.data));
        out += buffer;
        return;
    }
    default:
        break;
    }
    // Types without a named form keep their number, so a type 0x0b would be written hex(b):
    // followed by comma-separated bytes; Data refuses the four named types in this form.
    if (value.type == RegType::Binary) {
        out += "hex:";
    } else {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.type));
        out += buffer;
    }
    bool first = true;
    for (const auto byte : std::get<std::vector<std::uint8_t>>(value.data)) {
        if (!first)
            out += ',';
        first = false;
        AppendHexByte(out, byte);
    }
}

void AppendKeyHeader(std::string& out, const std::string& path, const RegistryNode& node) {
    // The leading newline leaves a blank line before each header, which the reader skips.
    out += '\n';
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& [name, value] : node.values) {
        // The unnamed value is written as @ and read back as an empty name.
        if (name.empty())
            out += '@';
        else
            AppendQuoted(out, name);
        out += '=';
        AppendData(out, value);
        out += '\n';
    }
}

[[noreturn]] void TooDeep(int error, const std::string& where) {
    throw Error(error, where + "keys nested deeper than " + std::to_string(kMaxRegistryKeyDepth) +
                           " levels");
}

// ---------------------------------------------------------------------------------------------
// Reading

class LineParser {
public:
    // Holds a reference to the line, so the line must outlive the parser; pos_ is a cursor that
    // each Accept, Expect and read moves left to right.
    LineParser(const std::string& line, std::size_t number) : line_(line), number_(number) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw Error(EBADMSG, "line " + std::to_string(number_) + ": " + what);
    }
    std::size_t Number() const { return number_; }
    bool AtEnd() const { return pos_ >= line_.size(); }
    bool Accept(char c) {
        if (!AtEnd() && line_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Accept(c))
            Fail(std::string("expected '") + c + "'");
    }
    // compare stops at the end of the line, so a shorter remainder simply fails to match; pos_
    // moves only on a match, which lets Data try each prefix in turn.
    bool AcceptWord(const std::string& word) {
        if (line_.compare(pos_, word.size(), word) != 0)
            return false;
        pos_ += word.size();
        return true;
    }

    // Exactly two digits, as AppendHexByte writes them: "7f" gives 127, while a lone "7" at the
    // end of the line fails.
    unsigned char HexByte() {
        if (pos_ + 2 > line_.size())
            Fail("expected two hexadecimal digits");
        const int high = HexDigit(line_[pos_]);
        const int low = HexDigit(line_[pos_ + 1]);
        if (high < 0 || low < 0)
            Fail("expected two hexadecimal digits");
        pos_ += 2;
        return static_cast<unsigned char>(high * 16 + low);
    }

    // Reads the longest run of digits, then refuses a run that is empty or longer than maxDigits:
    // "2a" gives 42, and nine digits fail.
    std::uint32_t HexNumber(std::size_t maxDigits) {
        std::uint32_t number = 0;
        std::size_t digits = 0;
        for (int d; !AtEnd() && (d = HexDigit(line_[pos_])) >= 0; ++pos_, ++digits)
            number = number * 16 + static_cast<std::uint32_t>(d);
        if (digits == 0 || digits > maxDigits)
            Fail("bad hexadecimal number");
        return number;
    }

    // Undoes AppendQuoted: the text runs to the first unescaped quote, and \x takes exactly two
    // hex digits, so "a\x01b" gives three bytes.
    std::string Quoted() {
        Expect('"');
        std::string text;
        for (;;) {
            if (AtEnd())
                Fail("unterminated text");
            const char c = line_[pos_++];
            if (c == '"')
                return text;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (AtEnd())
                Fail("unterminated text");
            switch (line_[pos_++]) {
            case '\\':
                text += '\\';
                break;
            case '"':
                text += '"';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            case 'x':
                text += static_cast<char>(HexByte());
                break;
            default:
                Fail("unknown escape");
            }
        }
    }

    // An empty remainder means zero bytes, written as "hex:" alone; otherwise it must be
    // comma-separated pairs, and a trailing comma fails because each comma demands another pair.
    std::vector<std::uint8_t> Bytes() {
        std::vector<std::uint8_t> bytes;
        if (AtEnd())
            return bytes;
        do {
            bytes.push_back(HexByte());
        } while (Accept(','));
        return bytes;
    }

    // Whatever the type, the value must end the line; ParseRegistryStore has already trimmed any
    // trailing spaces.
    RegValue Data() {
        RegValue value;
        if (AcceptWord("sz:")) {
            value = {RegType::String, Quoted()};
        } else if (AcceptWord("expand_sz:")) {
            value = {RegType::ExpandString, Quoted()};
        } else if (AcceptWord("multi_sz:")) {
            std::vector<std::string> items;
            // A bare multi_sz: is an empty list, while multi_sz:"" is a list holding one empty
            // text.
            if (!AtEnd()) {
                do {
                    items.push_back(Quoted());
                } while (Accept(','));
            }
            value = {RegType::MultiString, std::move(items)};
        } else if (AcceptWord("dword:")) {
            value = {RegType::DWord, HexNumber(8)};
        } else if (AcceptWord("hex:")) {
            value = {RegType::Binary, Bytes()};
        } else if (AcceptWord("hex(")) {
            const auto type = static_cast<RegType>(HexNumber(8));
            Expect(')');
            Expect(':');
            // Refusing the four named types here gives each value exactly one spelling, the one
            // AppendData writes.
            if (type == RegType::String || type == RegType::ExpandString ||
                type == RegType::MultiString || type == RegType::DWord)
                Fail("typed value written as bytes");
            value = {type, Bytes()};
        } else {
            Fail("unknown value type");
        }
        if (!AtEnd())
            Fail("unexpected text after the value");
        return value;
    }

private:
    const std::string& line_;
    std::size_t number_;
    std::size_t pos_ = 0;
};

// Reverses EncodeKeyName: "%5c" becomes a backslash inside one name rather than a path delimiter;
// KeyOf has already split the path on literal backslashes before this runs.
std::string DecodeKeyName(const std::string& text, const LineParser& parser) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        // i + 2 must index a character: for "a%4" (size 3), i is 1, and 3 >= 3 fails.
        if (i + 2 >= text.size())
            parser.Fail("bad %XX in a key name");
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            parser.Fail("bad %XX in a key name");
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return name;
}

// The keys made so far, by parent and folded name, so that a store of many keys reads in
// linear time.
class KeyIndex {
public:
    // The node for a [header] line's path, created when it is not there yet.
    RegistryNode& KeyOf(RegistryNode& root, const std::string& rootName, const std::string& path,
                        const LineParser& parser) {
        // The first component names the root key and is compared as written, not %-decoded; a
        // header holding only the root name returns the root itself.
        const std::string head = path.substr(0, path.find('\\'));
        if (!SameKeyName(head, rootName))
            parser.Fail("key outside " + rootName);
        RegistryNode* node = &root;
        if (head.size() == path.size())
            return *node;
        // Refused before any key is looked at: no registry path is this deep.
        if (static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\')) >
            kMaxRegistryKeyDepth)
            TooDeep(EBADMSG, "line " + std::to_string(parser.Number()) + ": ");
        // start points just past the delimiter after the root name; each round takes one component
        // up to the next backslash or the end of the path.
        std::size_t start = head.size() + 1;
        for (;;) {
            const std::size_t end = std::min(path.find('\\', start), path.size());
            // Two adjacent delimiters, or one at the end, give an empty component and fail.
            if (end == start)
                parser.Fail("empty key name");
            const std::string name = DecodeKeyName(path.substr(start, end - start), parser);
            auto& children = children_[node];
            // Children are looked up by FoldKeyName of the decoded name, so a repeated header, or
            // names that FoldKeyName maps to the same text, reach the existing node; AddSubKey
            // runs only for the first.
            const auto [found, added] = children.try_emplace(FoldKeyName(name), nullptr);
            if (added)
                found->second = &node->AddSubKey(name);
            node = found->second;
            if (end == path.size())
                return *node;
            start = end + 1;
        }
    }

private:
    // Keyed by parent node, so equal names under different parents stay apart; it knows only the
    // nodes made through KeyOf, which are all of them because parsing starts from a fresh root.
    std::unordered_map<const RegistryNode*, std::unordered_map<std::string, RegistryNode*>>
        children_;
};

} // namespace

std::string FormatRegistryStore(const std::string& rootName, const RegistryNode& root) {
    std::string out = kRegistryStoreHeader;
    out += '\n';
    // Parents before children, depth first, without recursion; path grows and shrinks with the
    // walk instead of being copied per level.
    struct Frame {
        const RegistryNode* node;
        std::size_t next;       // the child to visit next
        std::size_t pathLength; // of path up to and including this key
    };
    std::string path = rootName;
    AppendKeyHeader(out, path, root);
    std::vector<Frame> stack{{&root, 0, path.size()}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        // All children are visited, so drop the frame; the path tail it added is cut by the next
        // resize, not here.
        if (frame.next == frame.node->subkeys.size()) {
            stack.pop_back();
            continue;
        }
        const RegistryNode& child = *frame.node->subkeys[frame.next++];
        // Cuts path back to the parent's: after writing R\a\x, visiting a's next child y shortens
        // the path to R\a and then appends \y.
        path.resize(frame.pathLength);
        path += '\\';
        path += EncodeKeyName(child.name);
        // stack.size() is the child's depth below the root, since the root alone makes it 1; a
        // child at depth 513 fails, which matches the reader's count of 513 delimiters.
        if (stack.size() > kMaxRegistryKeyDepth)
            TooDeep(EINVAL, "cannot store ");
        AppendKeyHeader(out, path, child);
        stack.push_back({&child, 0, path.size()});
    }
    return out;
}

std::unique_ptr<RegistryNode> ParseRegistryStore(const std::string& rootName,
                                                 const std::string& text) {
    auto root = std::make_unique<RegistryNode>();
    KeyIndex index;
    // The node chosen by the latest header; value lines that come before any header fail.
    RegistryNode* key = nullptr;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Past the last line, end + 1 moves start beyond text.size() and ends the loop, so a final
        // newline adds no empty line.
        start = end + 1;
        ++number;
        // Spaces, tabs and carriage returns are trimmed at both ends, so CRLF text reads like LF
        // text; this trimming is why EncodeKeyName escapes edge spaces.
        const auto first = line.find_first_not_of(" \t\r");
        const auto last = line.find_last_not_of(" \t\r");
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        LineParser parser(line, number);
        if (number == 1) {
            if (line != kRegistryStoreHeader)
                parser.Fail("not a registry store");
            continue;
        }
        // Blank lines, and lines starting with ';', are skipped anywhere after the first line.
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            if (line.back() != ']' || line.size() < 2)
                parser.Fail("unterminated key header");
            // The brackets are dropped; following values go to this key until the next header.
            key = &index.KeyOf(*root, rootName, line.substr(1, line.size() - 2), parser);
            continue;
        }
        if (!key)
            parser.Fail("value outside a key");
        std::string name;
        if (!parser.Accept('@'))
            name = parser.Quoted();
        parser.Expect('=');
        key->SetValue(name, parser.Data());
    }
    // Only empty text leaves number at 0; any other text has already had its first line checked.
    if (number == 0)
        throw Error(EBADMSG, "line 1: not a registry store");
    return root;
}

} // namespace os
