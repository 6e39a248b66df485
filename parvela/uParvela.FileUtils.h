#pragma once
// File utilities: existence, deletion (read-only files included), renaming, attributes, a
// free-name search and whole-file text load and save in the system's code page.
#include "intf_Parvela.h"

class TFileUtilsImpl : public TFileUtils {
public:
    void Delete(const QString& AFileName) override;
    void SetAttributes(const QString& AFileName, std::uint32_t AAttr) override;
    QString GetSameName(const QString& AFileName) override;
    void Rename(const QString& AOldName, const QString& ANewName) override;
    bool Exists(const QString& AFileName) override;
    // Write and read failures raise ESystemError with the system's error code.
    void Save(const QString& AFileName, const QString& AContent) override;
    QString Load(const QString& AFileName) override;
};
