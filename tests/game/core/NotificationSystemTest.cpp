/*
 * Subscribes small listeners to the event bus, publishes messages and compares the global g_calls
 * log with the exact delivery order expected. Handlers append "name:message" to that log, and
 * hooks such as onPing let one of them publish, subscribe or throw in the middle of a delivery.
 * The fixture clears the log and brings a new World for each test, but the bus is used through
 * static calls and its lists outlast both. Entry counts are therefore compared with an earlier
 * count, held under a bound, or read after a publish has cleared the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/Events.h"
#include "game/core/NotificationSystem.h"

using namespace Tarvo;

namespace {

struct Ping {
    int value = 0;
};
struct Pong {};
struct Other {};
// Converts implicitly to const Ping&, so it shows whether the bus matches by exact type: a Ping
// handler must stay silent when this is published.
struct DerivedPing : Ping {};
// The one handler for it is private in Listener, so no list for it may ever come into being.
struct Never {};
struct Unheard {};  // subscribed to, never published
// Handled by Passing alone, so the other listener classes leave no entries in its list and an
// exact count is possible.
struct Busy {};
}  // namespace

namespace Tarvo {
// An explicit specialisation must stand in a namespace that encloses the primary template, so the
// unnamed namespace is closed and reopened around these. They must also come before the first use
// that would instantiate the trait for the same type.
template <>
struct IsBusEvent<Ping> : std::true_type {};
template <>
struct IsBusEvent<Pong> : std::true_type {};
template <>
struct IsBusEvent<Other> : std::true_type {};
template <>
struct IsBusEvent<DerivedPing> : std::true_type {};
template <>
struct IsBusEvent<Never> : std::true_type {};
template <>
struct IsBusEvent<Unheard> : std::true_type {};
template <>
struct IsBusEvent<Busy> : std::true_type {};
}  // namespace Tarvo

namespace {

using TestEvents = TypeList<Ping, Pong, Other, DerivedPing, Never, Unheard, Busy>;

// Delivery log in call order. It has no lock of its own, so the test that publishes from a second
// thread joins that thread before reading it.
std::vector<std::string> g_calls;

class Listener final : public engine::Component {
public:
    explicit Listener(std::string name) : name(std::move(name)) {}
    std::string name;
    // Runs after the call has been logged, so a handler that throws or publishes from here has
    // already left its own mark in g_calls.
    std::function<void(const Ping&)> onPing;
    void HandleEvent(const Ping& p) {
        g_calls.push_back(name + ":ping");
        if (onPing) onPing(p);
    }
    void HandleEvent(const Pong&) { g_calls.push_back(name + ":pong"); }
    void HandleEvent(const Other&) { g_calls.push_back(name + ":other"); }

private:
    // Not public: never a handler.
    void HandleEvent(const Never&) { g_calls.push_back(name + ":never"); }
};

class BaseHandler : public engine::Component {
public:
    void HandleEvent(const Pong&) { g_calls.push_back("base:pong"); }
};
// Declaring HandleEvent for Other would hide the inherited Pong overload from name lookup. The
// using-declaration brings it back, so subscribing as DerivedHandler finds both.
class DerivedHandler final : public BaseHandler {
public:
    using BaseHandler::HandleEvent;
    void HandleEvent(const Other&) { g_calls.push_back("derived:other"); }
};

class NoHandlers : public engine::Component {};

struct PlainListener final {
    void HandleEvent(const Ping&) { g_calls.push_back("plain:ping"); }
};

// A subscriber that comes and goes with every match, like a sound emitter's mute handler.
class Passing final : public engine::Component {
public:
    explicit Passing(std::string name) : name(std::move(name)) {}
    std::string name;
    std::function<void()> onBusy;
    // Empty because Unheard is there to have its entries counted, not to be delivered.
    void HandleEvent(const Unheard&) {}
    void HandleEvent(const Busy&) {
        g_calls.push_back(name + ":busy");
        if (onBusy) onBusy();
    }
};
struct PassingPlain final {
    void HandleEvent(const Unheard&) {}
};

struct Returning final : engine::Component {
    int HandleEvent(const Pong&) { return 42; }
};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    engine::World world;

    // Each call is a newer subscriber than the one before, so listeners are called in the reverse
    // of the order they were made.
    Listener& Make(const std::string& name) {
        auto& l = engine::GameObject::Create(name).AddComponent<Listener>(name);
        NotificationSystem::SubscribeTo<TestEvents>(&l);
        return l;
    }
};

// The handler tables live for the whole process, so each test uses fresh message types where it
// counts entries; Ping's list accumulates dead entries across tests, which Publish clears away.

TEST_F(BusTest, NewestSubscriberFirst) {
    Make("A");
    Make("B");
    Make("C");
    NotificationSystem::Publish(Ping{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:ping", "B:ping", "A:ping"}));
}

TEST_F(BusTest, ExactTypeOnlyAndOneListPerHandledType) {
    Make("A");
    NotificationSystem::Publish(Other{});
    NotificationSystem::Publish(DerivedPing{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:other"}));
}

TEST_F(BusTest, NonPublicHandlerIsNeverRegistered) {
    Make("A");
    NotificationSystem::Publish(Never{});
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(BusTest, InheritedHandlersAreFound) {
    auto& d = engine::GameObject::Create("d").AddComponent<DerivedHandler>();
    NotificationSystem::SubscribeTo<TestEvents>(&d);
    NotificationSystem::Publish(Pong{});
    NotificationSystem::Publish(Other{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"base:pong", "derived:other"}));
}

TEST_F(BusTest, DestroyedSubscriberIsSkippedAndRemovedOnlyFromThePublishedList) {
    Make("A");
    auto& b = Make("B");
    Make("C");
    // These counts may include dead entries left by earlier tests, which the publish drops as
    // well. That is why the checks below ask for fewer entries and not for exactly one fewer.
    size_t pingBefore = NotificationSystem::EntryCount<Ping>();
    size_t pongBefore = NotificationSystem::EntryCount<Pong>();
    engine::Destroy(b);
    NotificationSystem::Publish(Ping{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:ping", "A:ping"}));
    EXPECT_LT(NotificationSystem::EntryCount<Ping>(), pingBefore);
    EXPECT_EQ(NotificationSystem::EntryCount<Pong>(), pongBefore)
        << "B's Pong entry stays until Pong is published";
    g_calls.clear();
    NotificationSystem::Publish(Pong{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:pong", "A:pong"}));
    EXPECT_LT(NotificationSystem::EntryCount<Pong>(), pongBefore);
}

// Subscribers of a type that is never published come and go by the thousand over a long session;
// their entries must go with them, not wait for a Publish that never comes.
TEST_F(BusTest, EntriesOfGoneSubscribersAreDroppedWithoutAPublish) {
    auto subscribe = [](const std::string& p_name) -> Passing& {
        auto& p = engine::GameObject::Create(p_name).AddComponent<Passing>(p_name);
        NotificationSystem::SubscribeTo<TestEvents>(&p);
        return p;
    };
    std::vector<Passing*> kept;
    for (const char* name : {"A", "B", "C"}) kept.push_back(&subscribe(name));
    // The bus holds plain objects weakly, so this vector is what keeps the subscriber alive and
    // makes it count as live.
    std::vector<std::shared_ptr<PassingPlain>> plainKept{std::make_shared<PassingPlain>()};
    NotificationSystem::SubscribeTo<TestEvents>(plainKept[0]);
    const size_t live = kept.size() + plainKept.size();
    size_t most = 0;
    for (int i = 0; i < 5000; ++i) {
        // Each pass adds two entries to the Unheard list and loses both subscribers: the component
        // is destroyed here, and the plain object below dies with its temporary shared_ptr.
        engine::Destroy(subscribe("gone").gameObject());
        NotificationSystem::SubscribeTo<TestEvents>(std::make_shared<PassingPlain>());
        // Sampled on each pass, because a single count at the end could fall just after a sweep
        // and hide a much higher peak.
        most = std::max(most, NotificationSystem::EntryCount<Unheard>());
    }
    // With 3 components and 1 plain object live is 4, so the bound is 40. Without sweeps the 5000
    // passes would leave about 10000 entries.
    EXPECT_LE(most, 2 * live + 32) << "entries of gone subscribers piled up";
    // The sweeps dropped only the gone: the kept ones still hear, in order.
    NotificationSystem::Publish(Busy{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:busy", "B:busy", "A:busy"}));
}

// A handler that subscribes and drops many others while its own list is being walked makes that
// list sweep mid-walk; the walk must still reach every older subscriber exactly once.
TEST_F(BusTest, ASweepDuringAWalkNeverSkipsOrRepeatsAHandler) {
    std::vector<Passing*> subscribers;
    for (const char* name : {"A", "B", "C", "D"}) {
        auto& p = engine::GameObject::Create(name).AddComponent<Passing>(name);
        NotificationSystem::SubscribeTo<TestEvents>(&p);
        subscribers.push_back(&p);
    }
    engine::Destroy(subscribers[1]->gameObject());  // B: a dead entry below the walk's position
    // C is called after D and before A, so the sweeps start while the walk still has B's dead
    // entry and A ahead of it.
    subscribers[2]->onBusy = [] {
        for (int i = 0; i < 100; ++i) {
            auto& p = engine::GameObject::Create("late").AddComponent<Passing>("late");
            NotificationSystem::SubscribeTo<TestEvents>(&p);
            engine::Destroy(p.gameObject());
        }
    };
    NotificationSystem::Publish(Busy{});
    // Take the entries as A0 B1 C2 D3 with the walk at C. Erasing B on the spot would move C to
    // index 1, the next one visited, and C would be called twice. The late ones do not appear
    // either, having subscribed during this delivery.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"D:busy", "C:busy", "A:busy"}));
    subscribers[2]->onBusy = nullptr;
    g_calls.clear();
    NotificationSystem::Publish(Busy{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"D:busy", "C:busy", "A:busy"}));
    // A, C and D remain. An exact number works here since the publishes have also cleared entries
    // left in this list by other tests.
    EXPECT_EQ(NotificationSystem::EntryCount<Busy>(), 3u) << "the walk removed what the sweeps flagged";
}

// Entries are not merged per object, so code that subscribes the same listener again gets each
// message once per subscription.
TEST_F(BusTest, SubscribingTwiceDeliversTwice) {
    auto& a = Make("A");
    NotificationSystem::SubscribeTo<TestEvents>(&a);
    NotificationSystem::Publish(Pong{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:pong", "A:pong"}));
}

TEST_F(BusTest, NestedPublishRunsToCompletionFirst) {
    auto& a = Make("A");
    Make("B");
    // Publishing from inside a handler enters Publish again on the same thread, so the lock held
    // during delivery has to allow that.
    a.onPing = [](const Ping&) { NotificationSystem::Publish(Pong{}); };
    NotificationSystem::Publish(Ping{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B:ping", "A:ping", "B:pong", "A:pong"}));
}

TEST_F(BusTest, NestedPublishOfSameTypeThatDropsDeadEntriesNeverRepeatsAHandler) {
    // A (oldest), Dead, B, C (newest). C republishes Ping once; the nested walk meets Dead below the
    // outer index. The outer walk must still deliver to B and A exactly once each.
    auto& a = Make("A");
    auto& dead = Make("Dead");
    auto& b = Make("B");
    auto& c = Make("C");
    (void)a;
    (void)b;
    engine::Destroy(dead);
    // Lets only the first Ping republish; without the counter C would publish from inside its own
    // handler without end.
    int depth = 0;
    c.onPing = [&](const Ping&) {
        if (depth++ == 0) NotificationSystem::Publish(Ping{});
    };
    NotificationSystem::Publish(Ping{});
    // The outer walk calls C, the nested one then runs C, B, A and drops Dead, and the outer one
    // resumes with B, A. With A0 Dead1 B2 C3, erasing Dead at once would shift C to index 2, where
    // the outer walk goes next.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"C:ping", "C:ping", "B:ping", "A:ping", "B:ping", "A:ping"}));
    g_calls.clear();
    // Switches the republish off, so this is one plain walk over the list the nested one has
    // cleaned.
    depth = 1;
    NotificationSystem::Publish(Ping{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C:ping", "B:ping", "A:ping"}));
}

TEST_F(BusTest, SubscriberAddedDuringDeliveryMissesThatMessage) {
    auto& a = Make("A");
    bool added = false;
    a.onPing = [&](const Ping&) {
        // Without this guard the second publish would add another Late while it checks the first
        // one.
        if (!added) {
            added = true;
            Make("Late");
        }
    };
    NotificationSystem::Publish(Ping{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:ping"}));
    g_calls.clear();
    NotificationSystem::Publish(Ping{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Late:ping", "A:ping"}));
}

TEST_F(BusTest, ThrowingHandlerStopsDeliveryAndReleasesTheLock) {
    Make("A");
    auto& b = Make("B");
    // B is newer than A and so is called first; its throw must keep the message from A.
    b.onPing = [](const Ping&) { throw std::runtime_error("boom"); };
    EXPECT_THROW(NotificationSystem::Publish(Ping{}), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B:ping"}));
    // The bus still works afterwards, from this and from another thread.
    g_calls.clear();
    b.onPing = nullptr;
    // A lock that lets its own thread in again would hide a failed release here. From another
    // thread, a lock still held would block the publish and the join would hang.
    std::thread t([] { NotificationSystem::Publish(Pong{}); });
    t.join();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B:pong", "A:pong"}));
}

TEST_F(BusTest, InvalidArguments) {
    // The typed variables matter: the handlers to look for come from the static type, which a bare
    // nullptr does not give.
    Listener* none = nullptr;
    EXPECT_THROW(NotificationSystem::SubscribeTo<TestEvents>(none), std::invalid_argument);
    const Ping* noMessage = nullptr;
    EXPECT_THROW(NotificationSystem::Publish(noMessage), std::invalid_argument);
    std::shared_ptr<PlainListener> noPlain;
    EXPECT_THROW(NotificationSystem::SubscribeTo<TestEvents>(noPlain), std::invalid_argument);
}

TEST_F(BusTest, ObjectWithoutHandlersAddsNothingAndUnpublishedTypeCreatesNoList) {
    struct Lonely {};
    auto& n = engine::GameObject::Create("n").AddComponent<NoHandlers>();
    NotificationSystem::SubscribeTo<TestEvents>(&n);
    // Checked before and after publishing: neither asking for the list nor publishing to nobody
    // may create it.
    EXPECT_FALSE(NotificationSystem::HasList<Never>());
    NotificationSystem::Publish(Never{});
    EXPECT_FALSE(NotificationSystem::HasList<Never>());
}

TEST_F(BusTest, PlainObjectsAreHeldWeakly) {
    auto plain = std::make_shared<PlainListener>();
    NotificationSystem::SubscribeTo<TestEvents>(plain);
    NotificationSystem::Publish(Ping{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"plain:ping"}));
    std::weak_ptr<PlainListener> w = plain;
    plain.reset();
    EXPECT_TRUE(w.expired()) << "subscribing must not keep the object alive";
    g_calls.clear();
    NotificationSystem::Publish(Ping{});
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(BusTest, ReturnedResultsGoToTheHook) {
    auto& r = engine::GameObject::Create("r").AddComponent<Returning>();
    NotificationSystem::SubscribeTo<TestEvents>(&r);
    int seen = 0;
    void* who = nullptr;
    // The hook is static and the lambda holds references to this test's locals, so the old one
    // must be put back before the test returns.
    auto old = NotificationSystem::HandlerResultProcessing;
    NotificationSystem::HandlerResultProcessing = [&](void* s, const std::any& result) {
        who = s;
        seen = std::any_cast<int>(result);
    };
    NotificationSystem::Publish(Pong{});
    NotificationSystem::HandlerResultProcessing = old;
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(who, &r);
}

TEST_F(BusTest, GameCatalogueRegistersEveryPublicHandler) {
    struct Screen final : engine::Component {
        int state = 0, collect = 0;
        void HandleEvent(const GameStateUpdateEvent&) { ++state; }
        void HandleEvent(const CollectEvent&) { ++collect; }
    };
    auto& s = engine::GameObject::Create("s").AddComponent<Screen>();
    NotificationSystem::Subscribe(&s);
    NotificationSystem::Publish(GameStateUpdateEvent{});
    NotificationSystem::Publish(CollectEvent(nullptr, {}));
    // Screen has no handler for this event, so both counters must stay at 1.
    NotificationSystem::Publish(TreasureInitEvent{});
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.collect, 1);
}

}  // namespace
