#pragma once
// The node, node list and language record of a loaded language.
#include "iLocalizer.h"

#include <QHash>

class TLObjectListImpl;

class TLObjectImpl : public TLObject {
public:
    TLObjectImpl();
    // Frees the whole subtree without recursion, so a deep tree cannot exhaust the stack.
    ~TLObjectImpl() override;

    TLObjectList* Objects() override;
    TLStrings& Props() override { return FProps; }
    QString Name() const override { return FName; }
    void SetName(const QString& AValue) override;
    TLObject* Parent() const override { return FParent; }
    void SetParent(TLObject* AValue) override { FParent = AValue; }
    TLObject* AddObject() override;
    std::unique_ptr<TLObject> MakeObject() const override;
    TLObject* FindObject(const QString& AName) const override;

private:
    friend class TLObjectListImpl;
    QString FName;
    TLStrings FProps;
    std::unique_ptr<TLObjectListImpl> FObjects;
    TLObject* FParent = nullptr;       // the node whose list holds this one; not owned
    TLObjectListImpl* FList = nullptr; // the list holding this node, told of renames; not owned
};

class TLObjectListImpl : public TLObjectList {
public:
    // AParent: the node the list belongs to; none for the engine's list of forms.
    explicit TLObjectListImpl(TLObject* AParent) : FParent(AParent) {}
    ~TLObjectListImpl() override;

    int Count() const override { return int(FList.size()); }
    TLObject* Items(int AIndex) const override;
    TLObject* AddObject() override;
    TLObject* Add(std::unique_ptr<TLObject> AObject) override;
    void Clear() override;
    TLObject* Find(const QString& AName) const override;

private:
    friend class TLObjectImpl;
    // Frees the nodes of AList and all their descendants without recursion.
    static void FreeNodes(std::vector<std::unique_ptr<TLObject>>& AList);

    TLObject* FParent; // not owned
    std::vector<std::unique_ptr<TLObject>> FList;
    // The first node of each name, so that a file with many entries loads in linear time.
    // Rebuilt after a node was renamed; not kept while the list holds nodes of another class,
    // which cannot report renames.
    mutable QHash<QString, TLObject*> FIndex;
    mutable bool FIndexValid = true;
    int FForeign = 0;
};

class TLLocaleInfoImpl : public TLLocaleInfo {
public:
    QString Name() const override { return FName; }
    QString Path() const override { return FPath; }
    QString ShortName() const override { return FShortName; }
    void SetName(const QString& AValue) override { FName = AValue; }
    void SetPath(const QString& AValue) override { FPath = AValue; }
    void SetShortName(const QString& AValue) override { FShortName = AValue; }

private:
    QString FName;
    QString FShortName;
    QString FPath;
};

// The node reached from ARoot through the child names, in order, creating missing nodes on the
// way (how a dotted entry of a language file finds the component that owns its property).
TLObject* ObjectForPath(TLObject& ARoot, const QStringList& ANames);
