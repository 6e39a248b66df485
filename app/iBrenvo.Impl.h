#pragma once
// The counted owner and link objects. Create them with std::make_shared; they end with their
// last reference.
#include "iBrenvo.h"

template <class V, class C, class TView, class TController> class TOwner : public IOwner<V, C> {
public:
    // Refers to both objects; destroys each at its end when its free flag is set.
    TOwner(TView* AView, TController* AController, bool AFreeView, bool AFreeController)
        : FView(AView), FController(AController), FFreeView(AFreeView),
          FFreeController(AFreeController) {}
    ~TOwner() override {
        if (FFreeView) {
            delete FView;
            FView = nullptr;
        }
        if (FFreeController) {
            delete FController;
            FController = nullptr;
        }
    }
    TOwner(const TOwner&) = delete;
    TOwner& operator=(const TOwner&) = delete;

    V* View() const override { return FView; }
    C* Controller() const override { return FController; }

private:
    TView* FView;
    TController* FController;
    bool FFreeView;
    bool FFreeController;
};

template <class I, class T> class TLink : public ILink<I> {
public:
    explicit TLink(T* AObject) : FObj(AObject) {}
    I* Get() const override { return FObj; }

private:
    T* FObj; // not owned
};
