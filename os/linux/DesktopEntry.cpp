/*
 * Converts between a Windows-style command line, an argv vector and the Exec value of a desktop
 * entry file, and reads or rewrites the Exec and Hidden keys of the first [Desktop Entry] group.
 * Writing goes through SplitCommandLine, then FormatExec (QuoteExecArgument, then
 * EscapeEntryValue), then WriteDesktopEntry. Reading goes through ReadDesktopEntry, then ParseExec
 * (UnescapeEntryValue, then unquoting and field-code removal), then JoinCommandLine. The two
 * quoting layers are undone in reverse order, with the string-value escapes outermost.
 */
#include "os/linux/DesktopEntry.h"

#include <cstring>

namespace os {

namespace {

constexpr const char* kGroup = "[Desktop Entry]";
// An argument holding any of these characters, e.g. a blank or $, is wrapped in double quotes.
constexpr const char* kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Letters that form a field code after %, which ParseExec drops.
constexpr const char* kFieldCodes = "fFuUdDnNickvm";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits at \n and strips one trailing \r so CRLF files parse. A final newline adds no empty last
// line, while "a\n\nb" keeps the empty middle line, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

bool IsGroupHeader(const std::string& line) {
    const std::string t = Trim(line);
    return !t.empty() && t.front() == '[' && t.back() == ']';
}

// The key of a "Key=Value" line (trimmed), or empty for other lines.
std::string KeyOf(const std::string& line, std::string* value = nullptr) {
    const std::string t = Trim(line);
    // Comment lines and lines without "=" give an empty key, which callers take as "no key". For "
    // Exec = foo  " the key is "Exec" and the value "foo".
    if (t.empty() || t.front() == '#')
        return {};
    const std::size_t equals = t.find('=');
    if (equals == std::string::npos)
        return {};
    if (value)
        *value = Trim(t.substr(equals + 1));
    return Trim(t.substr(0, equals));
}

// Splits the rest of a command line at blanks; double quotes group, \" is a quote.
void SplitArguments(const std::string& rest, std::vector<std::string>& argv) {
    std::string current;
    // inArg lets a pair of quotes "" produce an empty argument. A backslash not before a quote
    // stays literal, so a\b stays a\b.
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\\' && i + 1 < rest.size() && rest[i + 1] == '"') {
            current += '"';
            inArg = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inArg = true;
        } else if (IsBlank(c) && !quoted) {
            if (inArg)
                argv.push_back(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        argv.push_back(current);
}

std::string QuoteExecArgument(const std::string& arg) {
    std::string out;
    // Empty arguments are quoted too, so they survive as "" instead of vanishing.
    const bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
    if (quote)
        out += '"';
    for (const char c : arg) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
        if (c == '%')
            out += '%';
    }
    if (quote)
        out += '"';
    return out;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine,
                                          const std::function<bool(const std::string&)>& isFile) {
    std::size_t start = 0;
    // Leading blanks are dropped before deciding whether the program is quoted.
    while (start < commandLine.size() && IsBlank(commandLine[start]))
        ++start;
    const std::string line = commandLine.substr(start);
    std::vector<std::string> argv;
    if (line.empty())
        return argv;
    std::size_t restAt = line.size();
    if (line.front() == '"') {
        // Without a closing quote, the rest of the line is the program and no arguments follow.
        const std::size_t close = line.find('"', 1);
        argv.push_back(line.substr(1, (close == std::string::npos ? line.size() : close) - 1));
        restAt = close == std::string::npos ? line.size() : close + 1;
    } else {
        std::size_t firstBlank = std::string::npos;
        bool found = false;
        // i runs up to line.size() inclusive, so the whole line is a candidate as well as every
        // prefix ending at a blank. For "C:\Program Files\x.exe -a", the candidates are tried in
        // order: "C:\Program", then "C:\Program Files\x.exe" once a match is found.
        for (std::size_t i = 0; i <= line.size() && !found; ++i) {
            if (i < line.size() && !IsBlank(line[i]))
                continue;
            if (firstBlank == std::string::npos)
                firstBlank = i;
            if (isFile && isFile(line.substr(0, i))) {
                argv.push_back(line.substr(0, i));
                restAt = i;
                found = true;
            }
        }
        // When no candidate is a file, or isFile is empty, the first word is the program.
        // firstBlank equals line.size() when the line has no blank, so the whole line becomes the
        // program.
        if (!found) {
            argv.push_back(line.substr(0, firstBlank));
            restAt = firstBlank;
        }
    }
    SplitArguments(line.substr(std::min(restAt, line.size())), argv);
    return argv;
}

std::string JoinCommandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        if (i > 0)
            line += ' ';
        // The program is emitted bare, matching how SplitCommandLine probes an unquoted path.
        // Empty arguments, or those with blanks, tabs or quotes, are wrapped, and inner quotes
        // become \".
        if (i == 0 || (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)) {
            line += arg;
            continue;
        }
        line += '"';
        for (const char c : arg) {
            if (c == '"')
                line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

std::string FormatExec(const std::vector<std::string>& argv) {
    std::string exec;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        if (i > 0)
            exec += ' ';
        exec += QuoteExecArgument(argv[i]);
    }
    // Escaping follows quoting, so a backslash added by QuoteExecArgument is doubled: a"b becomes
    // "a\"b" and then "a\\"b".
    return EscapeEntryValue(exec);
}

std::optional<std::vector<std::string>> ParseExec(const std::string& value) {
    // Undoes the string-value escapes first, the reverse of FormatExec.
    const std::string exec = UnescapeEntryValue(value);
    std::vector<std::string> argv;
    std::size_t i = 0;
    while (i < exec.size()) {
        if (IsBlank(exec[i]) || exec[i] == '\n') {
            ++i;
            continue;
        }
        std::string arg;
        bool fieldCodeOnly = false;
        while (i < exec.size() && !IsBlank(exec[i]) && exec[i] != '\n') {
            if (exec[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= exec.size())
                        return std::nullopt; // the quote is never closed
                    const char c = exec[i++];
                    if (c == '"')
                        break;
                    // Only the four characters QuoteExecArgument escapes are unescaped; any other
                    // backslash stays literal.
                    if (c == '\\' && i < exec.size() && std::strchr("\"`$\\", exec[i]))
                        arg += exec[i++];
                    else
                        arg += c;
                }
            } else if (exec[i] == '%' && i + 1 < exec.size()) {
                // %% gives %, a known code such as %f is dropped, and an unknown one such as %z
                // stays as text. fieldCodeOnly notes that the code started the argument: a lone %f
                // yields no argument, while x%f yields "x". A % at the very end stays literal.
                const char code = exec[i + 1];
                if (code == '%')
                    arg += '%';
                else if (std::strchr(kFieldCodes, code))
                    fieldCodeOnly = arg.empty();
                else
                    arg.append(exec, i, 2);
                i += 2;
            } else {
                arg += exec[i++];
            }
        }
        // A quoted empty argument "" is still kept, because fieldCodeOnly is false for it.
        if (!(fieldCodeOnly && arg.empty()))
            argv.push_back(arg);
    }
    return argv;
}

DesktopEntry ReadDesktopEntry(const std::string& text) {
    DesktopEntry entry;
    bool inGroup = false, seenGroup = false, hasExec = false;
    for (const std::string& line : Lines(text)) {
        if (IsGroupHeader(line)) {
            // Only the first [Desktop Entry] group is read; later duplicates and other groups are
            // skipped.
            inGroup = Trim(line) == kGroup && !seenGroup; // the first such group counts
            seenGroup = seenGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        std::string value;
        const std::string key = KeyOf(line, &value);
        // The first Exec in the group counts. Hidden takes its last value, and only exactly "true"
        // hides the entry.
        if (key == "Exec" && !hasExec) {
            entry.exec = value;
            hasExec = true;
        } else if (key == "Hidden") {
            entry.hidden = value == "true";
        }
    }
    // An Exec with an empty value still makes the entry valid here.
    entry.valid = seenGroup && hasExec;
    return entry;
}

std::string WriteDesktopEntry(const std::string& existing, const std::string& name,
                              const std::string& execValue) {
    const std::vector<std::string> lines = Lines(existing);
    std::string out;
    bool inGroup = false, seenGroup = false, wroteExec = false;
    for (const std::string& line : lines) {
        if (IsGroupHeader(line)) {
            // When the chosen group ends at another header without an Exec, the Exec line is
            // inserted before that header so it stays inside the group.
            if (inGroup && !wroteExec) {
                out += "Exec=" + execValue + "\n";
                wroteExec = true;
            }
            inGroup = Trim(line) == kGroup && !seenGroup;
            seenGroup = seenGroup || inGroup;
            out += line + "\n";
            continue;
        }
        // Keys are only examined inside the chosen group, so Hidden or Exec lines in other groups
        // are copied unchanged.
        const std::string key = inGroup ? KeyOf(line) : std::string();
        // Dropping Hidden makes a hidden entry visible again.
        if (key == "Hidden")
            continue;
        if (key == "Exec") {
            // The first Exec is replaced where it stood, and any later ones are dropped.
            if (!wroteExec)
                out += "Exec=" + execValue + "\n";
            wroteExec = true;
            continue;
        }
        out += line + "\n";
    }
    // Without a usable group the existing text is discarded and a minimal entry is built.
    if (!seenGroup)
        return std::string(kGroup) + "\nType=Application\nName=" + EscapeEntryValue(name) +
               "\nExec=" + execValue + "\n";
    // The group ran to the end of the text without an Exec line.
    if (!wroteExec)
        out += "Exec=" + execValue + "\n";
    return out;
}

// Only a blank at position 0 becomes \s; inner blanks are kept as they are.
std::string EscapeEntryValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && i == 0)
            out += "\\s"; // a leading blank would be trimmed away
        else
            out += c;
    }
    return out;
}

std::string UnescapeEntryValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A trailing lone backslash and, through the default case, unknown escapes such as \" are
        // kept unchanged, which leaves \" for ParseExec to handle.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char c = value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += c;
            break;
        }
    }
    return out;
}

} // namespace os
