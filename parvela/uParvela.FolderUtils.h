#pragma once
// Folder utilities: existence, creation of folder chains, recursive emptying and deletion,
// renaming and attributes.
#include "intf_Parvela.h"

class TFolderUtilsImpl : public TFolderUtils {
public:
    void DeleteEmpty(const QString& AFolderName) override;
    // A symbolic link to a folder is removed as a link, without emptying its target.
    void Delete(const QString& AFolderName) override;
    // Symbolic links inside the folder are removed as links: what they point to is left alone.
    void Empty(const QString& AFolderName) override;
    // False for a folder whose entries cannot be read.
    bool IsEmpty(const QString& AFolderName) override;
    void SetAttributes(const QString& AFolderName, std::uint32_t AAttr) override;
    // Creation failures are not reported, except for an empty name (ESystemError).
    void Force(const QString& AFolderName) override;
    bool Exists(const QString& AFolderName) override;
    void Rename(const QString& AOldName, const QString& ANewName) override;
};
