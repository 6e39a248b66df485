#pragma once
// The vocabulary of translation: the tree of neutral nodes that holds a loaded language (one
// tree per form), the record of an available language file, the serializer that reads and
// writes language files, the subscriber that hears of a newly loaded language, and the
// engine. Callers see only these abstract classes.
#include "uExceptions.h"

#include <QMap>
#include <QString>
#include <memory>
#include <vector>

class QObject;
class QWidget;

// A dictionary from string to string; keys are unique and case-sensitive.
using TLStrings = QMap<QString, QString>;

namespace iLocalizer {
// The serializer's exception class; reading failures carry "Unable to load locale". Kept in
// the unit's scope: the settings serializer has an exception class of the same name.
class ESerializer : public Exception {
public:
    using Exception::Exception;
};
} // namespace iLocalizer

class TLObjectList;

// One node of a translation tree: a form, frame or component with its translated properties.
class TLObject {
public:
    virtual ~TLObject() = default;

    virtual TLObjectList* Objects() = 0;
    virtual TLStrings& Props() = 0;
    virtual QString Name() const = 0;
    virtual void SetName(const QString& AValue) = 0;
    virtual TLObject* Parent() const = 0;
    virtual void SetParent(TLObject* AValue) = 0;
    // Appends a new child node and returns it.
    virtual TLObject* AddObject() = 0;
    // A new node of the same kind that belongs to nobody: add it to a list or let it go.
    virtual std::unique_ptr<TLObject> MakeObject() const = 0;
    // The first child named exactly AName, or none.
    virtual TLObject* FindObject(const QString& AName) const = 0;
};

// An ordered owning list of nodes, belonging to one node (none for the engine's forms).
class TLObjectList {
public:
    virtual ~TLObjectList() = default;

    virtual int Count() const = 0;
    virtual TLObject* Items(int AIndex) const = 0;
    // Appends a new node whose parent is the list's owner node and returns it.
    virtual TLObject* AddObject() = 0;
    // Takes AObject over, setting its parent to the list's owner node.
    virtual TLObject* Add(std::unique_ptr<TLObject> AObject) = 0;
    virtual void Clear() = 0;
    // The first node named exactly AName, or none.
    virtual TLObject* Find(const QString& AName) const = 0;
};

// One available language file.
class TLLocaleInfo {
public:
    virtual ~TLLocaleInfo() = default;

    virtual QString Name() const = 0;
    virtual QString Path() const = 0;
    virtual QString ShortName() const = 0;
    virtual void SetName(const QString& AValue) = 0;
    virtual void SetPath(const QString& AValue) = 0;
    virtual void SetShortName(const QString& AValue) = 0;
};

using TLLocaleInfoList = std::vector<std::unique_ptr<TLLocaleInfo>>;

// A party that wants to hear of a newly loaded language.
class ILSubscriber {
public:
    virtual ~ILSubscriber() = default;
    virtual void LocaleChanged() = 0;
};

// The engine: the available languages, the loaded one, and applying it.
class TLocalizer {
public:
    virtual ~TLocalizer() = default;

    virtual TLObjectList* Forms() = 0;
    virtual TLStrings& Strings() = 0;
    virtual int Version() const = 0;
    virtual QString LocaleName() const = 0;
    virtual QString LocaleShortName() const = 0;
    virtual TLLocaleInfoList& Locals() = 0;
    virtual void SetLocaleName(const QString& AValue) = 0;
    virtual void SetLocaleShortName(const QString& AValue) = 0;
    virtual void SetVersion(int AValue) = 0;
    // Subscribers are referenced, not owned; a subscriber added twice is notified twice.
    virtual void Subscribe(ILSubscriber* ASubscriber) = 0;
    virtual void Unsubscribe(ILSubscriber* ASubscriber) = 0;
    // Loads one language file; raises ESerializer "Unable to load locale" on any failure.
    virtual void LoadLocale(const QString& AFileName, bool ANotify) = 0;
    // Applies the loaded translation of the form named AName. When AName is empty: the entry
    // named after AForm, or for a frame without one, its part of the entry of the form that
    // owns it (a page built after its window).
    virtual void LocalizeForm(QWidget* AForm, const QString& AName) = 0;
    // Applies the loose strings to the published string properties of AHolder.
    virtual void LocalizeStrings(QObject* AHolder) = 0;
    // Rebuilds Locals from the language files in the folder APath.
    virtual void FindLocals(const QString& APath) = 0;
    // Writes the current texts of AForm into a language file (a template for translators).
    virtual void SaveForm(QWidget* AForm, const QString& AFileName) = 0;
    // Writes the current string properties of AObject into the Strings of a language file.
    virtual void SaveStrings(QObject* AObject, const QString& AFileName) = 0;
    // Tells every subscriber, in subscription order, that a language has been loaded.
    virtual void Notify() = 0;
};

// Reads language files into the engine it belongs to, and writes templates.
class TLSerializer {
public:
    virtual ~TLSerializer() = default;

    // Reads only the display name and the short name of a language file.
    virtual void LoadLocaleInfo(TLLocaleInfo& ALocale, const QString& AFileName) = 0;
    // Writes the tree of one form into a file, replacing that form's element if present.
    virtual void SaveForm(TLObject& AForm, const QString& AFileName) = 0;
    // Writes the loose strings into a file, replacing its Strings element if present.
    virtual void SaveStrings(const TLStrings& AStrings, const QString& AFileName) = 0;
    // Reads a whole file into the engine.
    virtual void LoadFromFile(const QString& AFileName) = 0;
};
