#pragma once
// Writing the settings document when the user has changed something, so that nothing typed is
// lost when the program does not end in order (a crash, a kill, a power cut), and the offer of
// a backup at start when the document could not be read.
#include <QString>

class TIpSettings;

// The text announcing a settings file that could not be read at start; empty when it was read.
// AFileName is the settings file, AKeptAs where it was moved (empty: left in place).
QString DamagedSettingsMessage(const QString& AFileName, const QString& AKeptAs,
                               const QString& AError);

// Copies nothing: writes ASettings as they are now (atomically, keeping the replaced version as
// a backup). A failure is shown to the user; the change stays in memory and is written with the
// next change or at exit. Returns whether the file was written.
bool WriteSettingsFile(TIpSettings& ASettings);
// The same for the program's settings object.
bool WriteSettingsFile();
// From now on writes ASettings' file after every change one of its preferences announces, for
// as long as ASettings lives: whoever changes a preference only sets it.
void WriteSettingsFileOnEveryChange(TIpSettings& ASettings);

// At start, once the settings were read and before anything uses them: when the file could not
// be read and a backup can be, asks the user whether to restore the newest good one, and does
// so on yes. Returns whether it asked (the damaged file has then been announced).
bool OfferSettingsBackup();
