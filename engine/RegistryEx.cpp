/*
 * Every read goes through Key(), which raises ERegistryError when no key is open, and through
 * Guarded, which turns the platform layer's errors into ESystemError. ReadMultiString accepts
 * whatever data the value holds, a string list, one string, raw bytes or a 32-bit number, and
 * flattens it into a list that ends before the first empty string.
 */
#include "RegistryEx.h"

#include "os/OsError.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace {

[[noreturn]] void DataTypeError(const QString& AName) {
    throw ERegistryError(QStringLiteral("Invalid data type for '%1'").arg(AName));
}

// A key removed while open fails its reads with the system's error.
template <class F> auto Guarded(F&& AFunction) {
    try {
        return AFunction();
    } catch (const os::Error& e) {
        throw ESystemError(QString::fromStdString(e.what()), e.Code());
    }
}

// Raw value data seen as NUL-separated UTF-16 strings, as the registry stores them.
QStringList StringsOfRaw(const std::vector<std::uint8_t>& ABytes) {
    QStringList result;
    QString current;
    // Bytes are taken as little-endian pairs, so an odd last byte is ignored. A NUL after an empty
    // string ends the list, and a last string without a NUL is still kept.
    for (std::size_t i = 0; i + 1 < ABytes.size(); i += 2) {
        const char16_t unit = char16_t(ABytes[i] | (ABytes[i + 1] << 8));
        // For the bytes 61 00 00 00 62 00 00 00 00 00, the units are 'a', NUL, 'b', NUL, NUL,
        // which gives "a" and "b".
        if (unit == 0) {
            if (current.isEmpty())
                return result;
            result.append(current);
            current.clear();
        } else {
            current.append(QChar(unit));
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

} // namespace

TRegistryEx::TRegistryEx(os::Registry& ARegistry, os::RegRoot ARoot)
    : FRegistry(ARegistry), FRoot(ARoot) {}

bool TRegistryEx::OpenKeyReadOnly(const QString& AKey) {
    // The old key is closed first, so a failed open leaves no key open.
    CloseKey();
    FKey = Guarded([&] { return FRegistry.Open(FRoot, AKey.toStdString(), os::RegAccess::Read); });
    return bool(FKey);
}

void TRegistryEx::CloseKey() {
    FKey.reset();
}

const os::RegistryKey& TRegistryEx::Key() const {
    if (!FKey)
        throw ERegistryError(QStringLiteral("Unable to open key"));
    return *FKey;
}

QStringList TRegistryEx::GetKeyNames() const {
    QStringList result;
    for (const std::string& name : Guarded([&] { return Key().SubKeyNames(); }))
        result.append(QString::fromStdString(name));
    return result;
}

bool TRegistryEx::ValueExists(const QString& AName) const {
    return Guarded([&] { return Key().ValueExists(AName.toStdString()); });
}

QString TRegistryEx::ReadString(const QString& AName) const {
    const std::optional<os::RegValue> value =
        Guarded([&] { return Key().ReadValue(AName.toStdString()); });
    // A missing string value reads as empty; a missing integer raises the data-type error instead.
    if (!value)
        return QString();
    if (value->type != os::RegType::String && value->type != os::RegType::ExpandString)
        DataTypeError(AName);
    return QString::fromStdString(std::get<std::string>(value->data));
}

qint32 TRegistryEx::ReadInteger(const QString& AName) const {
    const std::optional<os::RegValue> value =
        Guarded([&] { return Key().ReadValue(AName.toStdString()); });
    if (!value || value->type != os::RegType::DWord)
        DataTypeError(AName);
    // The value is stored unsigned, so 0xFFFFFFFF reads as -1.
    return qint32(std::get<std::uint32_t>(value->data));
}

bool TRegistryEx::ReadMultiString(const QString& Name, QStringList& Dest) const {
    Dest.clear();
    const std::optional<os::RegValue> value =
        Guarded([&] { return Key().ReadValue(Name.toStdString()); });
    if (!value)
        return false;
    if (const auto* strings = std::get_if<std::vector<std::string>>(&value->data)) {
        for (const std::string& text : *strings) {
            if (text.empty())
                break;
            Dest.append(QString::fromStdString(text));
        }
    } else if (const auto* text = std::get_if<std::string>(&value->data)) {
        if (!text->empty())
            Dest.append(QString::fromStdString(*text));
    } else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value->data)) {
        Dest = StringsOfRaw(*bytes);
    } else if (const auto* number = std::get_if<std::uint32_t>(&value->data)) {
        // The number's four bytes, low byte first, are read as two UTF-16 units: 0x00420041 gives
        // "AB".
        const std::vector<std::uint8_t> raw{std::uint8_t(*number), std::uint8_t(*number >> 8),
                                            std::uint8_t(*number >> 16),
                                            std::uint8_t(*number >> 24)};
        Dest = StringsOfRaw(raw);
    }
    // A value of any other kind leaves Dest empty and still returns true.
    return true;
}
