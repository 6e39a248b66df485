#pragma once
// Start with the system: the current user's Run key, one value per program that starts at
// log-in (value name -> command line). On Linux the platform layer keeps the key in the XDG
// autostart entries.
#include "os/Registry.h"

#include <QHash>
#include <QString>

inline const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
// The value name of this program's own entry.
inline const QString kAutoLoadName = QStringLiteral("Ovalith Zentrio");

class TAutoLoad {
public:
    explicit TAutoLoad(os::Registry& ARegistry);

    // The values of the Run key as last read: value name -> command line.
    const QHash<QString, QString>& List() const { return FList; }

    // Reads the Run key again (without creating it); values that are no strings are left out.
    void UpdateList();
    // Reads the key again; then a command line that contains APath, letter case ignored (the
    // first met in the list's own order), or empty.
    QString FindCommand(const QString& APath);
    bool IsAutoLoad(const QString& APath) { return !FindCommand(APath).isEmpty(); }
    // Writes the value AName with the command line APath.
    void Add(const QString& AName, const QString& APath);
    // Reads the key again and deletes one value whose command line contains APath.
    void Remove(const QString& APath);

private:
    // The name of a value in List whose command line contains APath, or empty.
    QString FindName(const QString& APath) const;
    std::unique_ptr<os::RegistryKey> OpenRunKey(os::RegAccess AAccess) const;

    os::Registry& FRegIni; // HKEY_CURRENT_USER of it
    QHash<QString, QString> FList;
};

// The program's autostart object, created on first use on the system registry.
TAutoLoad& AutoLoad();
// Frees it (module finalization); a later use creates it again.
void FinalizeAutoLoad();
