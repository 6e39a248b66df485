#pragma once
// What the fuzz targets share: a private folder for the files a reader needs, and a check that
// stops the run (so that libFuzzer keeps the input) when a reader breaks its promise.
#include "os/Registry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <string>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Aborts with the reason; the input that got here is saved by libFuzzer.
inline void FuzzCheck(bool ACondition, const char* AWhat) {
    if (!ACondition) {
        std::fprintf(stderr, "broken promise: %s\n", AWhat);
        std::abort();
    }
}

// A folder of this process, made once; XDG variables point into it, so the registry and every
// other file a reader touches stay out of the real home folder.
inline const QString& FuzzFolder() {
    static const QString folder = [] {
        const QString path =
            QDir::tempPath() +
            QStringLiteral("/zentrio-fuzz-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (path + QStringLiteral("/data")).toUtf8());
        return path;
    }();
    return folder;
}

inline void WriteFuzzFile(const QString& APath, const uint8_t* AData, size_t ASize) {
    QFile file(APath);
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file opens");
    file.write(reinterpret_cast<const char*>(AData), qint64(ASize));
}

// A file in the fuzz folder, named by the string value AValueName of the product's registry
// key, as the program finds its path configuration and options file. Made once per process.
inline QString RegisteredFuzzFile(const char* AValueName, const QString& AFileName) {
    const QString path = FuzzFolder() + u'/' + AFileName;
    os::SystemRegistry()
        .Create(os::RegRoot::CurrentUser, "Software\\Ovalith\\Ovalith Project")
        ->WriteString(AValueName, path.toStdString());
    return path;
}
