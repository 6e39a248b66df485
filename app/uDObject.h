#pragma once
// The base of controllers. Their interface references are not counted: taking or releasing one
// never ends a controller; its owner object, or whoever created it, deletes it.
class TDObject {
public:
    TDObject() = default;
    virtual ~TDObject() = default;
    TDObject(const TDObject&) = delete;
    TDObject& operator=(const TDObject&) = delete;

    // The interface I of this object, or nullptr when its class does not implement I.
    template <class I> I* QueryInterface() { return dynamic_cast<I*>(this); }
    // Uncounted: nothing happens, and the answer is always -1.
    int AddRef() const { return -1; }
    int Release() const { return -1; }
};
