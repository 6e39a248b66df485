/*
 * Tests the base profile and adapter lists with small test doubles. FakeAdapter returns fixed
 * empty values and can count its destruction; RecordingProfile logs each switch and what Applying
 * and WorkingProfile show during it; ReplacingAdapters rebuilds its contents on each refresh. The
 * switch tests check the order start handler, DoSwitch, end handler. They also check that Applying
 * and the list's WorkingProfile hold only during the switch, even when it throws. The list tests
 * check ownership on Add, Delete and Clear, range errors, exact GUID lookup and re-binding a
 * profile after a refresh.
 */
#include "uIpProfiles.h"

#include "uExceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class FakeAdapter : public TIpAdapter {
public:
    // When destroyed is given, the destructor increments it, so a test can count adapters freed by
    // the list.
    FakeAdapter(const QString& name, const QString& guid, int* destroyed = nullptr)
        : destroyed_(destroyed) {
        SetName(name);
        SetGUID(guid);
    }
    ~FakeAdapter() override {
        if (destroyed_)
            ++*destroyed_;
    }
    bool AutoDNS() const override { return false; }
    bool AutoIP() const override { return false; }
    QString DNS() const override { return {}; }
    QString Gateway() const override { return {}; }
    QString IPAddress() const override { return {}; }
    QString SubnetMask() const override { return {}; }
    void Refresh() override {}

private:
    int* destroyed_;
};

// Records what the list looks like while the switch runs, and can fail on request.
class RecordingProfile : public TIpProfile {
public:
    explicit RecordingProfile(std::vector<std::string>* log, int* destroyed = nullptr)
        : log_(log), destroyed_(destroyed) {}
    ~RecordingProfile() override {
        if (destroyed_)
            ++*destroyed_;
    }
    // Setting fail makes DoSwitch throw after logging, which exercises the failure path of Switch.
    bool fail = false;
    // Filled in by DoSwitch, so the test can read after Switch returns what the state was during
    // it.
    bool applyingSeen = false;
    TIpProfile* workingSeen = nullptr;

protected:
    void DoSwitch() override {
        log_->push_back("switch");
        applyingSeen = Applying();
        // A profile in no list has no Profiles(), so the lookup is guarded against null.
        workingSeen = Profiles() ? Profiles()->WorkingProfile() : nullptr;
        if (fail)
            throw Exception(QStringLiteral("the tool refused"));
    }

private:
    std::vector<std::string>* log_;
    int* destroyed_;
};

// An adapter list whose refresh replaces its adapters, as the system-backed list does.
class ReplacingAdapters : public TIpAdapters {
public:
    // The name and GUID pairs the next refresh turns into adapters.
    std::vector<std::pair<QString, QString>> next;

protected:
    void DoRefresh() override {
        // Clear destroys the previous adapters first, so any pointer to one of them is stale after
        // a refresh.
        Clear();
        for (const auto& [name, guid] : next)
            Add(std::make_unique<FakeAdapter>(name, guid));
    }
};

// The same GUID in upper and lower case, to show that lookups compare exactly.
const QString kGuidUpper = QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
const QString kGuidLower = QStringLiteral("{6b29fc40-ca47-1067-b31d-00dd010662da}");

TEST(TIpProfileSwitch, EventsSurroundTheSwitchAndStateIsVisibleDuringIt) {
    std::vector<std::string> log;
    TIpProfiles list;
    auto owned = std::make_unique<RecordingProfile>(&log);
    RecordingProfile* profile = owned.get();
    list.Add(std::move(owned));
    list.SetOnStartWork([&](void* sender) {
        log.push_back("start");
        EXPECT_EQ(sender, &list);
        EXPECT_TRUE(profile->Applying());
        EXPECT_EQ(list.WorkingProfile(), profile);
    });
    list.SetOnEndWork([&](void* sender) {
        log.push_back("end");
        EXPECT_EQ(sender, &list);
        EXPECT_FALSE(profile->Applying());
        EXPECT_EQ(list.WorkingProfile(), nullptr);
    });

    // Start must already see Applying true and this profile as working, and end must see both
    // cleared, so the state is set before the start event and reset before the end event.
    profile->Switch();

    EXPECT_EQ(log, (std::vector<std::string>{"start", "switch", "end"}));
    EXPECT_TRUE(profile->applyingSeen);
    EXPECT_EQ(profile->workingSeen, profile);
    EXPECT_FALSE(profile->Applying());
    EXPECT_EQ(list.WorkingProfile(), nullptr);
}

// When DoSwitch throws, the end handler still runs exactly once, the state is reset, and the
// original exception reaches the caller unchanged.
TEST(TIpProfileSwitch, FailureRestoresStateFiresEndOnceAndPassesTheErrorThrough) {
    std::vector<std::string> log;
    TIpProfiles list;
    auto owned = std::make_unique<RecordingProfile>(&log);
    RecordingProfile* profile = owned.get();
    profile->fail = true;
    list.Add(std::move(owned));
    int starts = 0, ends = 0;
    list.SetOnStartWork([&](void*) { ++starts; });
    list.SetOnEndWork([&](void*) { ++ends; });

    try {
        profile->Switch();
        FAIL() << "the error of the switch was swallowed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("the tool refused"));
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(profile->Applying());
    EXPECT_EQ(list.WorkingProfile(), nullptr);
}

TEST(TIpProfileSwitch, WithoutHandlersOnlyTheSwitchRuns) {
    std::vector<std::string> log;
    TIpProfiles list;
    auto owned = std::make_unique<RecordingProfile>(&log);
    RecordingProfile* profile = owned.get();
    list.Add(std::move(owned));
    profile->Switch();
    EXPECT_EQ(log, std::vector<std::string>{"switch"});
    EXPECT_FALSE(profile->Applying());
    EXPECT_EQ(list.WorkingProfile(), nullptr);
    EXPECT_EQ(list.Count(), 1);
}

// Without a list there are no handlers and no working profile to set, yet Switch still runs
// DoSwitch and leaves Applying false.
TEST(TIpProfileSwitch, AProfileInNoListStillSwitchesWithoutCrashing) {
    std::vector<std::string> log;
    RecordingProfile profile(&log);
    profile.Switch();
    EXPECT_EQ(log, std::vector<std::string>{"switch"});
    EXPECT_FALSE(profile.Applying());
}

// The base profile's switch still raises the end event once, but leaves the profile reported as
// not active.
TEST(TIpProfileSwitch, BaseProfileIsNeverActiveAndItsSwitchDoesNothing) {
    TIpProfiles list;
    list.Add(std::make_unique<TIpProfile>());
    int ends = 0;
    list.SetOnEndWork([&](void*) { ++ends; });
    list.Items(0)->Switch();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(list.Items(0)->IsActive());
}

TEST(TIpProfiles, AddSetsOwnerDeleteClearsItAndDestroys) {
    std::vector<std::string> log;
    int destroyed = 0;
    TIpProfiles list;
    auto first = std::make_unique<RecordingProfile>(&log, &destroyed);
    auto second = std::make_unique<RecordingProfile>(&log, &destroyed);
    RecordingProfile* firstPtr = first.get();
    RecordingProfile* secondPtr = second.get();
    list.Add(std::move(first));
    list.Add(std::move(second));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(firstPtr->Profiles(), &list);
    EXPECT_EQ(list.Items(0), firstPtr);
    EXPECT_EQ(list.Items(1), secondPtr);

    // Delete destroys the profile and moves the later ones down, so the second profile is now at
    // index 0.
    list.Delete(firstPtr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list.Items(0), secondPtr);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(destroyed, 2);
}

// A profile owned by another list is ignored. Neither count changes and its owner stays the other
// list.
TEST(TIpProfiles, DeleteOfAProfileOfAnotherListChangesNothing) {
    TIpProfiles list, other;
    list.Add(std::make_unique<TIpProfile>());
    other.Add(std::make_unique<TIpProfile>());
    list.Delete(other.Items(0));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(other.Items(0)->Profiles(), &other);
}

// Both kinds of list reject any index outside 0 to Count()-1 with EArgumentError, including -1 and
// any index on an empty list.
TEST(TIpProfiles, IndexOutOfRangeRaisesAnArgumentError) {
    TIpProfiles list;
    EXPECT_THROW(list.Items(0), EArgumentError);
    list.Add(std::make_unique<TIpProfile>());
    EXPECT_THROW(list.Items(1), EArgumentError);
    EXPECT_THROW(list.Items(-1), EArgumentError);
    TIpAdapters adapters;
    EXPECT_THROW(adapters.Items(0), EArgumentError);
}

TEST(FindByGUID, IsExactAndCaseSensitiveOnBothLists) {
    TIpProfiles profiles;
    TIpAdapters adapters;
    EXPECT_EQ(profiles.FindByGUID(kGuidUpper), nullptr);
    EXPECT_EQ(adapters.FindByGUID(kGuidUpper), nullptr);

    auto profile = std::make_unique<TIpProfile>();
    profile->SetGuid(kGuidUpper);
    TIpProfile* profilePtr = profile.get();
    profiles.Add(std::make_unique<TIpProfile>());
    profiles.Add(std::move(profile));
    adapters.Add(std::make_unique<FakeAdapter>(QStringLiteral("eth0"), kGuidLower));
    adapters.Add(std::make_unique<FakeAdapter>(QStringLiteral("eth1"), kGuidUpper));
    // eth1 and eth2 share the upper-case GUID, and the lookup returns the first in list order,
    // eth1.
    adapters.Add(std::make_unique<FakeAdapter>(QStringLiteral("eth2"), kGuidUpper));

    EXPECT_EQ(profiles.FindByGUID(kGuidUpper), profilePtr);
    EXPECT_EQ(profiles.FindByGUID(kGuidLower), nullptr);
    ASSERT_NE(adapters.FindByGUID(kGuidUpper), nullptr);
    EXPECT_EQ(adapters.FindByGUID(kGuidUpper)->Name(), QStringLiteral("eth1"));
    EXPECT_EQ(adapters.FindByGUID(kGuidLower)->Name(), QStringLiteral("eth0"));
    EXPECT_EQ(adapters.FindByGUID(QStringLiteral("{}")), nullptr);
}

TEST(TIpAdapters, RefreshRunsTheRebuildThenTheHandlerAndClearDestroys) {
    ReplacingAdapters adapters;
    adapters.next = {{QStringLiteral("eth0"), kGuidUpper}};
    int calls = 0;
    adapters.SetAfterRefresh([&](void* sender) {
        ++calls;
        EXPECT_EQ(sender, &adapters);
        // Refresh runs DoRefresh before the handler, so the handler already sees the rebuilt list.
        EXPECT_EQ(adapters.Count(), 1); // the list is rebuilt before the handler runs
    });
    adapters.Refresh();
    EXPECT_EQ(calls, 1);

    int destroyed = 0;
    adapters.Add(std::make_unique<FakeAdapter>(QStringLiteral("x"), kGuidLower, &destroyed));
    adapters.Clear();
    EXPECT_EQ(adapters.Count(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(TIpAdapters, ABoundProfileLosesItsAdapterWhenARefreshDropsIt) {
    // The re-binding the application does after every refresh, through AfterRefresh.
    ReplacingAdapters adapters;
    TIpProfiles profiles;
    // The handler re-binds every profile after each refresh. Once {A} is gone, FindByGUID returns
    // null, so the profile loses its adapter instead of keeping a pointer to a destroyed one.
    adapters.SetAfterRefresh([&](void*) {
        for (int i = 0; i < profiles.Count(); ++i)
            profiles.Items(i)->SetAdapter(adapters.FindByGUID(QStringLiteral("{A}")));
    });
    adapters.next = {{QStringLiteral("eth0"), QStringLiteral("{A}")}};
    adapters.Refresh();
    auto profile = std::make_unique<TIpProfile>();
    TIpProfile* p = profile.get();
    profiles.Add(std::move(profile));
    p->SetAdapter(adapters.FindByGUID(QStringLiteral("{A}")));
    ASSERT_NE(p->Adapter(), nullptr);

    adapters.next.clear();
    adapters.Refresh();
    EXPECT_EQ(p->Adapter(), nullptr);
    EXPECT_EQ(adapters.Count(), 0);
}

} // namespace
