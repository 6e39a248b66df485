#pragma once
// The program's command line: without a command it starts the window; with one (--list,
// --switch, --export, --import, --help, --version) it does that and ends, with no window.
#include <QString>
#include <QStringList>

struct TCliCommand {
    enum TKind { Window, Help, Version, List, Switch, Export, Import };
    TKind Kind = Window;
    QString Target;       // --switch: a name or a GUID
    QString File;         // --export, --import
    QStringList Targets;  // --export: the profiles, all when empty
    bool Replace = false; // --import
};

struct TCliParse {
    TCliCommand Command;
    QString Error; // the one-line message for arguments that make no command; empty otherwise
};

// AArguments without the program's own name. Options of the window (-minimized, Qt's own) pass
// when no command is given; with a command, every argument must belong to it. "--option=value"
// is "--option value".
TCliParse ParseCommandLine(const QStringList& AArguments);
