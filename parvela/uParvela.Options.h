#pragma once
// A flat store of named string values kept in an XML file whose location is the registry
// value "Options" under HKEY_CURRENT_USER\Software\Ovalith\Ovalith Project.
#include "intf_Parvela.h"

#include <QDomDocument>
#include <QDomElement>

class TOptionsImpl : public TOptions {
public:
    TOptionsImpl();           // loads the document: EXmlError for a damaged file
    ~TOptionsImpl() override; // saves; a failure is reported as a warning, not thrown

    QVariant GetOption(const QString& AOptionName, const QVariant& ADefault) override;
    // EXmlError when the name is not a valid XML element name or the value holds a character
    // XML cannot carry; nothing changes then.
    void SetOption(const QString& AOptionName, const QVariant& AValue) override;
    // EXmlError for a damaged file, which leaves the options in memory as they were.
    void Reload() override;
    // Does nothing while no location is configured; writes through a temporary file and a
    // rename otherwise (ESystemError on failure). Refuses (EXmlError) to overwrite a file
    // that the last Reload found damaged.
    void Save() override;

    // The configured location of the options file; empty when there is none.
    static QString Location();

private:
    static void LoadDocument(const QString& ALocation, QDomDocument& ADocument);

    QDomDocument FConfigXml;
    QDomElement FRootNode;
    // A file that failed to load: Save leaves it alone so that nothing in it is lost.
    QString FDamagedFile;
};
