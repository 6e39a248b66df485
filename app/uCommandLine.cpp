/*
 * Turns the argument list into a TCliParse. A first pass decides whether any command option is
 * present; if none is, the result is the default: kind Window with no error. Otherwise a second
 * pass matches each "--" argument against the Options table, sets flags for the modifiers, records
 * exactly one command and its value, and gathers the arguments that do not start with "--". Checks
 * after the loop then refuse invalid combinations. Every refusal carries a localized message taken
 * from BrenvoStrings.
 */
#include "uCommandLine.h"

#include "uBrenvo.Strings.h"

#include <optional>

namespace {

struct TOption {
    const char* Name;
    TCliCommand::TKind Kind; // Window for the modifiers
};

// Kind Window marks --replace and --minimized as modifiers rather than commands.
const TOption Options[] = {
    {"--list", TCliCommand::List},      {"--switch", TCliCommand::Switch},
    {"--export", TCliCommand::Export},  {"--import", TCliCommand::Import},
    {"--help", TCliCommand::Help},      {"--version", TCliCommand::Version},
    {"--replace", TCliCommand::Window}, {"--minimized", TCliCommand::Window},
};

// The match is exact and case-sensitive, so "--List" is reported as an unknown option.
const TOption* FindOption(const QString& AName) {
    for (const TOption& option : Options)
        if (AName == QLatin1String(option.Name))
            return &option;
    return nullptr;
}

bool TakesValue(TCliCommand::TKind AKind) {
    return AKind == TCliCommand::Switch || AKind == TCliCommand::Export ||
           AKind == TCliCommand::Import;
}

// The Command in a refusal keeps its default kind, Window. Only a non-empty Error tells a refusal
// apart from a plain window start.
TCliParse Refuse(const QString& AMessage) {
    TCliParse parse;
    parse.Error = AMessage;
    return parse;
}

} // namespace

TCliParse ParseCommandLine(const QStringList& AArguments) {
    const TBrenvoStrings& strings = BrenvoStrings();
    // Without an option of ours that starts with "--", the arguments are the window's.
    bool command = false;
    for (const QString& argument : AArguments)
        if (argument.startsWith(QLatin1String("--")) && argument != QLatin1String("--minimized"))
            command = true;
    if (!command)
        return {};

    TCliParse parse;
    TCliCommand& result = parse.Command;
    bool commandSeen = false, replace = false, minimized = false;
    QStringList positional;
    for (qsizetype i = 0; i < AArguments.size(); ++i) {
        const QString& argument = AArguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            positional << argument;
            continue;
        }
        // The text is split at the first '='. For example, "--switch=Home" gives the name
        // "--switch" and the value "Home"; "--switch=" gives an empty value, which is refused as
        // missing.
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        const TOption* option = FindOption(name);
        if (!option)
            return Refuse(strings.CliUnknownOption().arg(name));
        std::optional<QString> value;
        if (equals >= 0)
            value = argument.mid(equals + 1);
        if (option->Kind == TCliCommand::Window) {
            if (value)
                return Refuse(strings.CliUnexpected().arg(argument));
            (name == QLatin1String("--replace") ? replace : minimized) = true;
            continue;
        }
        // A second command, even a repeat of the same one, is refused.
        if (commandSeen)
            return Refuse(strings.CliOneCommand());
        commandSeen = true;
        result.Kind = option->Kind;
        if (!TakesValue(option->Kind)) {
            if (value)
                return Refuse(strings.CliUnexpected().arg(argument));
            continue;
        }
        // Only the next argument is taken as the value, and only when it does not start with "--".
        // So "--switch --list" is refused as a missing value, and a value that starts with "--"
        // can only be given in the "=" form.
        if (!value && i + 1 < AArguments.size() &&
            !AArguments[i + 1].startsWith(QLatin1String("--")))
            value = AArguments[++i];
        if (!value || value->isEmpty())
            return Refuse(strings.CliMissingValue().arg(name));
        (option->Kind == TCliCommand::Switch ? result.Target : result.File) = *value;
    }
    if (minimized)
        return Refuse(strings.CliUnexpected().arg(QStringLiteral("--minimized")));
    // --replace is refused unless the command is --import.
    if (replace && result.Kind != TCliCommand::Import)
        return Refuse(strings.CliReplaceAlone());
    result.Replace = replace;
    // Only an export takes more: the profiles to write.
    if (result.Kind == TCliCommand::Export)
        result.Targets = positional;
    else if (!positional.isEmpty())
        return Refuse(strings.CliUnexpected().arg(positional.first()));
    return parse;
}
