#pragma once
// Where module files are: a map from module file names to paths, read from the optional path
// configuration document that the registry value "Paths" names.
#include <QHash>
#include <QString>

class TModulePathCollection {
public:
    explicit TModulePathCollection(const QString& AProductName);
    virtual ~TModulePathCollection() = default;

    // The path stored for the module name (any letter case), or the name itself.
    QString GetModulePath(const QString& AModuleName) const;
    void AddModulePath(const QString& AModuleName, const QString& APath);

    QString RootFolder() const { return FRootFolder; }

protected:
    virtual void LoadPaths() = 0;

    QHash<QString, QString> FPaths;
    QString FRootFolder;
    QString FProduct;
};

class TModulePathCollectionXML : public TModulePathCollection {
public:
    // Loads the paths at once (a base constructor cannot reach the override).
    explicit TModulePathCollectionXML(const QString& AProductName);

    // The configuration document's path from the registry, empty when there is none.
    static QString ConfigurationFile(const QString& AProductName);

protected:
    void LoadPaths() override;
};

// "True"/"False" in any letter case, or a whole number (0 is false); EConvertError otherwise.
bool StrToBool(const QString& AText);
