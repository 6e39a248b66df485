#pragma once
// One live instance per class: "constructing" a TSingleton descendant while an instance of
// that exact class is alive yields the same instance. The instance is shared by reference
// count and goes when its last holder lets go; the next construction builds a fresh one.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

class TSingleton {
public:
    virtual ~TSingleton() = default;
    // True when the construction that returned this instance allocated it.
    bool IsFreshInstance() const { return FIsFreshInstance.load(); }

protected:
    TSingleton() = default;
    // One-time set-up of a fresh instance and tear-down before it is freed. A subclass keeps
    // its state here, not in its constructor: construction may reach an existing instance.
    virtual void InitInstance() {}
    virtual void DoneInstance() {}

private:
    friend class TSingletonsPool;
    std::atomic<bool> FIsFreshInstance{false};
};

class TSingletonsPool {
public:
    class ISingletonInstance {
    public:
        virtual ~ISingletonInstance() = default;
        virtual std::shared_ptr<TSingleton> GetInstance() const = 0;
        virtual void SetInstance(const std::shared_ptr<TSingleton>& AValue) = 0;
        virtual std::mutex& GetLock() = 0;
        virtual std::type_index GetClassType() const = 0;
    };
    using Entry = std::shared_ptr<ISingletonInstance>;

    // The instance of AClass, built by AAllocate (and initialized) when none is alive.
    static std::shared_ptr<TSingleton> Construct(std::type_index AClass,
                                                 const std::function<TSingleton*()>& AAllocate);
    // Whether the process-wide pool exists (it does exactly while some class has an entry).
    static bool Exists();

    Entry GetInstanceEntry(std::type_index AClass);
    void SingletonDestroyed(const ISingletonInstance& AInstance);

private:
    class TSingletonInstance;
    static void Release(std::type_index AClass, TSingleton* AInstance);

    std::unordered_map<std::type_index, Entry> FPool;
};

// Constructs the singleton of class C (see TSingleton).
template <class C> std::shared_ptr<C> SingletonInstance() {
    static_assert(std::is_base_of_v<TSingleton, C>);
    return std::static_pointer_cast<C>(
        TSingletonsPool::Construct(typeid(C), [] { return static_cast<TSingleton*>(new C()); }));
}
