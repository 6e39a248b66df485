#pragma once
// String utilities: delimiter-based appending, joining and splitting, comparison, whitespace
// compression, hexadecimal conversion, quoting and human-readable formatting of sizes.
#include "intf_Parvela.h"

class TStringUtilsImpl : public TStringUtils {
public:
    TStringUtilsImpl() = default;

    TStringLocals Locals() const override;
    void Add(QString& AResult, const QString& AValue, const QString& ADelimiter) const override;
    void AddWithEmpties(QString& AResult, const QString& AValue,
                        const QString& ADelimiter) const override;
    QString Join(const TStringDynArray& AValues, const QString& ADelimiter) const override;
    QString JoinWithEmpties(const TStringDynArray& AValues,
                            const QString& ADelimiter) const override;
    // Throws EArgumentError for an empty delimiter (it would match everywhere).
    TStringDynArray Split(const QString& AValue, const QString& ADelim) const override;
    TStringDynArray Delete(const TStringDynArray& AValues, const QString& AValue) const override;
    bool Eq(const QString& AFirst, const QString& ASecond, bool ACaseSensitive) const override;
    bool Eq(const TStringDynArray& AFirst, const TStringDynArray& ASecond,
            bool ACaseSensitive) const override;
    QString SpaceCompress(const QString& Value) const override;
    TStringDynArray DeleteEmpties(const TStringDynArray& AValues) const override;
    QString StringOf(const QString& AValue, int ACount) const override;
    int TotalLength(const QList<TStringDynArray>& AArrays) const override;
    TStringDynArray Concat(const QList<TStringDynArray>& AArrays) const override;
    std::int64_t HexToInt(const QString& HexStr) const override;
    QString StringToHex(const QString& Value) const override;
    TStringDynArray ToArray(const QStringList& AList) const override;
    TStringDynArray ToArray(std::span<const QString> AValues) const override;
    QStringList ToStrings(const TStringDynArray& AValues) const override;
    bool IsQuoted(const QString& Value) const override;
    QString Quote(const QString& Value, bool ACheckQuoted) const override;
    QString FormatBytes(std::int64_t ABytes) const override;
    QString FormatBitsPerSec(std::int64_t ABitsPerSec) const override;
    QString FormatBytesPerSec(std::int64_t ABytesPerSec) const override;
    QString FormatMeters(std::int64_t AMeters) const override;

private:
    const TStringLocals FLocals{};
};

namespace parvela {

// Removes every character with a code of 32 or less from both ends (or only the end).
QString TrimControl(const QString& AValue);
QString TrimControlRight(const QString& AValue);
// Maps only the ASCII letters a to z to A to Z.
QString AsciiUpper(const QString& AValue);

// The number format "0.##" (ADecimals = 2) or "0.#" (ADecimals = 1): at least one integer
// digit, trailing zeros and a bare separator dropped, rounding half away from zero, the
// default locale's decimal separator and no thousands separator.
QString FormatDecimal(long double AValue, int ADecimals);

} // namespace parvela
