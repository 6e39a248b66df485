/*
 * Carries the user's folder variables to an instance restarted through pkexec and applies them
 * there. StartElevated, or a starter installed with SetElevatedStarter, launches the program
 * detached with one --user-env argument per acceptable variable. The elevated instance calls
 * AdoptUserEnvironment, which accepts only known names with absolute paths, sets them, and
 * switches the file-system user and group to the caller's. Sender and receiver apply the same
 * IsAcceptablePath check, so a value the sender drops would also be refused on arrival.
 */
#include "uElevation.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <pwd.h>
#include <sys/fsuid.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString Prefix = QStringLiteral("--user-env=");

TElevatedStarter& Starter() {
    static TElevatedStarter starter;
    return starter;
}

// Splitting on '/' catches '..' only as a whole path piece: '/home/a/../b' fails while
// '/home/a/..b' passes.
bool IsAcceptablePath(const QString& APath) {
    return QDir::isAbsolutePath(APath) && !APath.split(u'/').contains(QStringLiteral(".."));
}

} // namespace

QStringList UserEnvironmentNames() {
    return {QStringLiteral("HOME"),
            QStringLiteral("XDG_CONFIG_HOME"),
            QStringLiteral("XDG_DATA_HOME"),
            QStringLiteral("XDG_CACHE_HOME"),
            QStringLiteral("XDG_RUNTIME_DIR"),
            QStringLiteral("XAUTHORITY")};
}

QStringList UserEnvironmentArguments() {
    QStringList result;
    for (const QString& name : UserEnvironmentNames()) {
        // An unset variable reads as empty, fails the absolute-path check and is skipped.
        const QString value = qEnvironmentVariable(name.toUtf8().constData());
        if (IsAcceptablePath(value))
            result << Prefix + name + u'=' + value;
    }
    return result;
}

QList<QPair<QString, QString>> ParseUserEnvironment(const QStringList& AArguments) {
    const QStringList names = UserEnvironmentNames();
    QList<QPair<QString, QString>> result;
    for (const QString& argument : AArguments) {
        if (!argument.startsWith(Prefix))
            continue;
        const QString pair = argument.mid(Prefix.size());
        // equals <= 0 drops both a missing '=' and an empty name; the value is everything after
        // the first '=', so '--user-env=HOME=/a=b' gives HOME and '/a=b'.
        const qsizetype equals = pair.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString name = pair.left(equals);
        const QString value = pair.mid(equals + 1);
        if (names.contains(name) && IsAcceptablePath(value))
            result.append({name, value});
    }
    return result;
}

void AdoptUserEnvironment(int argc, char** argv) {
    const char* pkexecUid = std::getenv("PKEXEC_UID");
    // Acts only for root with PKEXEC_UID set; the whole text must be a decimal number other than
    // 0, so '1000x' leaves the process unchanged.
    if (::getuid() != 0 || !pkexecUid)
        return;
    char* end = nullptr;
    const unsigned long uid = std::strtoul(pkexecUid, &end, 10);
    if (!end || *end || uid == 0)
        return;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    for (const auto& [name, value] : ParseUserEnvironment(arguments))
        ::setenv(name.toUtf8().constData(), value.toUtf8().constData(), 1);
    // The user's file-system identity: files are read and written as the user, while the
    // capabilities that change the network stay (and the netsh tool, started by exec, runs
    // with the full identity again).
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // When no password entry is found, the group falls back to the number of the user id.
    gid_t gid = gid_t(uid);
    if (::getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        gid = found->pw_gid;
    ::setfsgid(gid);
    ::setfsuid(uid_t(uid));
}

TElevatedStarter SetElevatedStarter(TElevatedStarter AStarter) {
    return std::exchange(Starter(), std::move(AStarter));
}

bool StartElevated(const QString& AProgram) {
    // An installed starter replaces pkexec entirely.
    if (Starter())
        return Starter()(AProgram);
    QProcess process;
    process.setProgram(QStringLiteral("pkexec"));
    process.setArguments(QStringList{AProgram} + UserEnvironmentArguments());
    // pkexec keeps DISPLAY and XAUTHORITY for an action that allows a GUI; name the default
    // authority file when the session relies on it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("XAUTHORITY"))) {
        const QString fallback = QDir::homePath() + QStringLiteral("/.Xauthority");
        if (QFile::exists(fallback))
            environment.insert(QStringLiteral("XAUTHORITY"), fallback);
    }
    process.setProcessEnvironment(environment);
    // Returns once pkexec is launched; whether the user authenticates is not awaited.
    return process.startDetached();
}
