#pragma once
// Moves texts between live components and the neutral translation tree, by component and
// property names only (published properties, see ui/uComponents.h): there is no list of
// control classes, so any component is translated by the same rules.
//
// Translated kinds: strings; characters (as the decimal code of the character); a list
// view's columns (the captions joined by "|"); when collecting loose strings also floating-
// point numbers (written, never read back). A property is translatable when it is published,
// writable and stored for the instance. HelpKeyword, HelpFile, ImeName and PasswordChar are
// never translated in forms.
#include "iLocalizer.h"
#include "intf_Parvela.h"

class QObject;

class TLConverter {
public:
    explicit TLConverter(const TStringUtils& AStrUtils) : FStrUtils(AStrUtils) {}

    // Fills the empty tree AObject from AForm and the components it owns. A component without
    // any non-empty text, itself or below it, leaves no node.
    void FormToObject(QObject* AForm, TLObject* AObject) const;
    // Applies the tree AObject to AForm. Raises EConvertError for a character entry that is
    // not a decimal code; entries naming nothing are ignored.
    void ObjectToForm(TLObject* AObject, QObject* AForm) const;
    // Adds the non-empty string, character and floating-point values of AObject.
    void ObjectToStrings(QObject* AObject, TLStrings& AStrings) const;
    // Sets the string and character properties of AHolder named in AStrings.
    void StringsToObject(const TLStrings& AStrings, QObject* AHolder) const;

private:
    const TStringUtils& FStrUtils; // not owned
};
