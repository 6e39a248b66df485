/*
 * Holds the English unit names that the format operations print, one field per unit from bytes to
 * kilometres.
 */
#pragma once
// Unit texts used by the string utilities' formatting operations.
#include <QString>

// Default member initializers fill every field, so TStringLocals{} is the English set. Being a
// plain struct, a caller can replace single fields before use.
struct TStringLocals {
    QString Bytes = QStringLiteral("bytes");
    QString KBytes = QStringLiteral("KB");
    QString MBytes = QStringLiteral("MB");
    QString GBytes = QStringLiteral("GB");
    QString TBytes = QStringLiteral("TB");
    QString BitsPerSec = QStringLiteral("b/s");
    QString KBitsPerSec = QStringLiteral("Kb/s");
    QString MBitsPerSec = QStringLiteral("Mb/s");
    QString GBitsPerSec = QStringLiteral("Gb/s");
    QString TBitsPerSec = QStringLiteral("Tb/s");
    QString BytesPerSec = QStringLiteral("B/s");
    QString KBytesPerSec = QStringLiteral("KB/s");
    QString MBytesPerSec = QStringLiteral("MB/s");
    QString GBytesPerSec = QStringLiteral("GB/s");
    QString TBytesPerSec = QStringLiteral("TB/s");
    QString MiliMeters = QStringLiteral("mm");
    QString Meters = QStringLiteral("m");
    QString KiloMeters = QStringLiteral("km");
};
