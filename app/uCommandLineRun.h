#pragma once
// The command line carried out: with no window, by this process when no Zentrio runs, else by
// the running one, so that its window shows the result at once and nothing it holds is
// overwritten.
#include "uInstanceChannel.h"

#include <QByteArray>
#include <functional>

// Whether the arguments ask for a command (or are a bad command line) rather than the window.
bool IsCommandLine(int argc, char** argv);
// Runs the command line; returns the exit code.
int RunCommandLine(int argc, char** argv);

// A command on the application's model, as this process or the running one carries it out.
TCommandReply CarryOut(const TChannelCommand& ACommand);
// The running window's answer to a command that came through the channel. AProfilesChanged
// shows an import in the window.
QByteArray AnswerCommand(const QByteArray& APayload, const std::function<void()>& AProfilesChanged);
