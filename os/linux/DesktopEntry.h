#pragma once
// Desktop entry files (the XDG autostart entries) as far as autostart needs them: the Exec
// line with its quoting and the Hidden flag, and the Windows-style command line a Run value
// holds.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace os {

// A command line as a Run value holds it, split into program and arguments. A quoted program
// ends at its closing quote. An unquoted program path may contain blanks: as Windows does, the
// shortest blank-separated prefix for which isFile holds is the program, else the first word.
// Arguments are split at blanks and tabs; double quotes group them ("\"" is a quote).
std::vector<std::string> SplitCommandLine(const std::string& commandLine,
                                          const std::function<bool(const std::string&)>& isFile);

// The command line of argv: the program as it is (unquoted, even with blanks), the arguments
// that are empty or hold blanks, tabs or quotes in double quotes.
std::string JoinCommandLine(const std::vector<std::string>& argv);

// The Exec value for argv, quoted as desktop entries require and with the escapes of their
// string values applied.
std::string FormatExec(const std::vector<std::string>& argv);

// The arguments of an Exec value as it stands in the file; field codes (%f, %U ...) that make
// up an argument are dropped. Nothing when the quoting is broken.
std::optional<std::vector<std::string>> ParseExec(const std::string& value);

struct DesktopEntry {
    bool valid = false;  // has a [Desktop Entry] group with an Exec key
    bool hidden = false; // Hidden=true: the entry counts as deleted
    std::string exec;    // the Exec value as it stands in the file
};
DesktopEntry ReadDesktopEntry(const std::string& text);

// The text of an autostart entry running execValue: existing text (when it has a
// [Desktop Entry] group) keeps its other lines, with Exec replaced and Hidden removed;
// otherwise a new entry named name.
std::string WriteDesktopEntry(const std::string& existing, const std::string& name,
                              const std::string& execValue);

// The escapes of desktop entry string values (\s \n \t \r \\).
std::string EscapeEntryValue(const std::string& value);
std::string UnescapeEntryValue(const std::string& value);

} // namespace os
