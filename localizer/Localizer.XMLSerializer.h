#pragma once
// Language files: XML documents with the language's names, one element per form holding one
// entry per translated property (named by the dotted path from the form down to the
// component, then the property), and the loose strings.
//
// Reading accepts UTF-8 and UTF-16 (with or without a byte-order mark), with the program's
// bounded XML reader, and only regular files of a language file's size. A failed read changes
// nothing in the engine: the file is read completely first, then taken over as a whole. The
// names alone (LoadLocaleInfo) are read piece by piece, up to the second name.
// Writing produces UTF-16 with the declared encoding "UNICODE" and two-space indentation; the
// target file is replaced only once the whole document has been built.
#include "iLocalizer.h"
#include "intf_Parvela.h"

#include <QDomDocument>
#include <QDomElement>
#include <memory>

// The layout of one form element.
class TLFormXMLSerializer {
public:
    virtual ~TLFormXMLSerializer() = default;
    virtual void SaveForm(TLObject& AForm, QDomElement& ANode) = 0;
    // Fills AForm from the children of ANode; raises ESerializer on a bad entry.
    virtual void LoadForm(TLObject& AForm, const QDomNode& ANode) = 0;
};

// The flat layout: one entry per property, named by its dotted path.
class TLFormXMLFlat : public TLFormXMLSerializer {
public:
    explicit TLFormXMLFlat(const TStringUtils& AStrUtils) : FStrUtils(AStrUtils) {}

    void SaveForm(TLObject& AForm, QDomElement& ANode) override;
    void LoadForm(TLObject& AForm, const QDomNode& ANode) override;

private:
    const TStringUtils& FStrUtils; // not owned
};

class TLXMLSerializer : public TLSerializer {
public:
    // ALocalizer: the engine this serializer loads into; not owned.
    TLXMLSerializer(TLocalizer& ALocalizer, const TStringUtils& AStrUtils);

    void LoadLocaleInfo(TLLocaleInfo& ALocale, const QString& AFileName) override;
    void SaveForm(TLObject& AForm, const QString& AFileName) override;
    void SaveStrings(const TLStrings& AStrings, const QString& AFileName) override;
    void LoadFromFile(const QString& AFileName) override;

private:
    // Loads AFileName as the starting document, or builds the skeleton when it does not
    // exist; raises EXmlError for an existing file that is not XML.
    static QDomDocument StartDocument(const QString& AFileName);
    static void WriteDocument(const QDomDocument& ADocument, const QString& AFileName);

    TLocalizer& FLocalizer; // not owned
    std::unique_ptr<TLFormXMLSerializer> FFormSerializer;
};
