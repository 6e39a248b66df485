#pragma once
// Restart with elevation: the program starts itself again through pkexec and the polkit action
// the project installs. pkexec gives the new instance a clean environment (only the display
// survives), so the user's own folders travel as arguments, and the elevated instance does its
// file work with the user's file-system identity: it reads and writes the same
// "Preferences.xml", and every file it writes stays the user's.
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// The environment variables that name the user's folders and travel to the elevated instance.
QStringList UserEnvironmentNames();

// "--user-env=NAME=VALUE" for each of them that is set to an absolute path.
QStringList UserEnvironmentArguments();

// The NAME=VALUE pairs of AArguments that an elevated instance accepts: known names, absolute
// paths without ".." pieces; everything else is ignored.
QList<QPair<QString, QString>> ParseUserEnvironment(const QStringList& AArguments);

// In an instance that pkexec started for a user (root, PKEXEC_UID set): sets the passed folders
// in the environment and takes the user's file-system identity. Does nothing otherwise. Call
// first thing in main, before any thread exists and before any file is touched.
void AdoptUserEnvironment(int argc, char** argv);

// Starts the program file through pkexec, detached. False when pkexec could not be started.
bool StartElevated(const QString& AProgram);

// Replaces what StartElevated does (tests record the request instead of asking for a
// password); returns the previous starter. An empty starter restores pkexec.
using TElevatedStarter = std::function<bool(const QString& AProgram)>;
TElevatedStarter SetElevatedStarter(TElevatedStarter AStarter);
