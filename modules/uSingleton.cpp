#include "uSingleton.h"

#include <thread>

namespace {

// The pool is created on first use and destroyed with its last entry. Its lock lives outside
// it so that creation and destruction are serialized too.
std::mutex gPoolLock;
TSingletonsPool* gSingletonsPool = nullptr;

} // namespace

class TSingletonsPool::TSingletonInstance : public ISingletonInstance {
public:
    explicit TSingletonInstance(std::type_index AClassType) : FClassType(AClassType) {}

    std::shared_ptr<TSingleton> GetInstance() const override { return FInstance.lock(); }
    void SetInstance(const std::shared_ptr<TSingleton>& AValue) override {
        FInstance = AValue;
        if (!AValue) {
            FRemoved = true;
            std::lock_guard guard(gPoolLock);
            if (gSingletonsPool)
                gSingletonsPool->SingletonDestroyed(*this);
        }
    }
    std::mutex& GetLock() override { return FLock; }
    std::type_index GetClassType() const override { return FClassType; }

    // The raw instance this entry stands for, also while its last reference is going away.
    TSingleton* FRawInstance = nullptr;
    // Set under FLock once the entry left the pool: a constructor that fetched it before
    // must look the class up again.
    bool FRemoved = false;

private:
    std::weak_ptr<TSingleton> FInstance;
    std::mutex FLock;
    std::type_index FClassType;
};

bool TSingletonsPool::Exists() {
    std::lock_guard guard(gPoolLock);
    return gSingletonsPool != nullptr;
}

TSingletonsPool::Entry TSingletonsPool::GetInstanceEntry(std::type_index AClass) {
    // Called with gPoolLock held.
    auto& entry = FPool[AClass];
    if (!entry)
        entry = std::make_shared<TSingletonInstance>(AClass);
    return entry;
}

void TSingletonsPool::SingletonDestroyed(const ISingletonInstance& AInstance) {
    // Called with gPoolLock held.
    const auto found = FPool.find(AInstance.GetClassType());
    if (found != FPool.end() && found->second.get() == &AInstance)
        FPool.erase(found);
    if (FPool.empty()) {
        gSingletonsPool = nullptr;
        delete this;
    }
}

std::shared_ptr<TSingleton>
TSingletonsPool::Construct(std::type_index AClass, const std::function<TSingleton*()>& AAllocate) {
    for (;;) {
        Entry entry;
        {
            std::lock_guard guard(gPoolLock);
            if (!gSingletonsPool)
                gSingletonsPool = new TSingletonsPool;
            entry = gSingletonsPool->GetInstanceEntry(AClass);
        }
        auto& slot = static_cast<TSingletonInstance&>(*entry);
        std::lock_guard entryGuard(slot.GetLock());
        if (slot.FRemoved)
            continue; // released meanwhile; the class has a new entry now
        if (auto existing = slot.GetInstance()) {
            existing->FIsFreshInstance = false;
            return existing;
        }
        if (slot.FRawInstance) {
            // The last reference has just gone and its release waits for this lock: let it
            // finish, so that the old instance is done before a new one is initialized.
            std::this_thread::yield();
            continue;
        }
        std::unique_ptr<TSingleton> fresh;
        try {
            fresh.reset(AAllocate());
            fresh->FIsFreshInstance = true;
            fresh->InitInstance();
        } catch (...) {
            slot.SetInstance(nullptr); // leave no empty entry behind
            throw;
        }
        TSingleton* raw = fresh.release();
        std::shared_ptr<TSingleton> instance(raw, [AClass](TSingleton* p) { Release(AClass, p); });
        slot.FRawInstance = raw;
        slot.SetInstance(instance);
        return instance;
    }
}

void TSingletonsPool::Release(std::type_index AClass, TSingleton* AInstance) {
    Entry entry;
    {
        std::lock_guard guard(gPoolLock);
        if (gSingletonsPool) {
            const auto found = gSingletonsPool->FPool.find(AClass);
            if (found != gSingletonsPool->FPool.end())
                entry = found->second;
        }
    }
    if (entry) {
        auto& slot = static_cast<TSingletonInstance&>(*entry);
        std::lock_guard entryGuard(slot.GetLock());
        // A construction may already have replaced the expired instance with a new one.
        if (slot.FRawInstance == AInstance) {
            // Finish the instance before the entry leaves the pool: constructions waiting on
            // this lock then start over with a fresh entry and a fresh instance.
            std::unique_ptr<TSingleton> doomed(AInstance);
            doomed->DoneInstance();
            doomed.reset();
            slot.FRawInstance = nullptr;
            slot.SetInstance(nullptr);
            return;
        }
    }
    AInstance->DoneInstance();
    delete AInstance;
}
