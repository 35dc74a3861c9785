// NotificationSystem: the process-wide publish/subscribe bus of the game.
//
// Messages are plain structs; the exact type is the dispatch key. Subscribers are held weakly:
// engine objects (components, game objects) through generation-checked handles, which die the
// moment the object is destroyed; other objects through std::weak_ptr. There is no unsubscribe.
//
// Which handlers an object has is derived from its class, never listed by hand: Subscribe walks the
// list of every bus message type (the catalogue, SNOUT_BUS_EVENTS in Events.h) and registers each
// public `HandleEvent(const E&)` that the class has, declared or inherited, matched by exact
// signature. A message type outside the list cannot be published (static_assert), so a handler can
// never be silently left out. Neither can a handler of the wrong shape: a const HandleEvent, one
// taking its message by value or by non-const reference, or a static one does not compile, and a
// class whose handlers are registered must be final, so no derived overload can hide them and no
// base can subscribe `this` without its derived handlers. Tests pass their own type list as the
// second template argument.
//
// Delivery is synchronous, newest subscriber first. Each walk covers the list as it was when the
// delivery began: entries appended meanwhile miss this message, and dead entries found on the way are
// only flagged, then removed by the outermost walk of that list, so a nested Publish of the same
// type can never make the outer walk skip or repeat anyone. A list also drops its dead entries when
// a subscription finds it grown to twice its live size since it was last swept, so the subscribers
// of a type that is seldom or never published cost memory only while they live.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace Tarvo {

template <class... Ts>
struct TypeList {};

namespace bus_detail {

struct Entry {
    // Engine object subscriber: handle slot and generation (generation 0 when weak_ptr is used).
    uint32_t index = 0;
    uint32_t generation = 0;
    std::weak_ptr<void> weak;
    void* raw = nullptr;  // the subscriber as the thunk expects it (for weak_ptr subscribers)
    void (*thunk)(void* self, const void* message) = nullptr;
    bool dead = false;

    // Whether the subscriber no longer exists.
    [[nodiscard]] bool Gone(const engine::detail::HandleTable& p_handles) const {
        return generation != 0 ? p_handles.Resolve(index, generation) == nullptr : weak.expired();
    }
    // The subscriber, or null when it no longer exists. Fills `keep` for weak_ptr subscribers.
    void* Resolve(const engine::detail::HandleTable& p_handles, std::shared_ptr<void>& keep) const {
        if (generation != 0) return p_handles.Resolve(index, generation);
        keep = weak.lock();
        return keep ? raw : nullptr;
    }
};

struct HandlerList {
    std::vector<Entry> entries;
    int walking = 0;       // nested walks in progress over this list
    bool hasDead = false;  // dead entries flagged, to remove when the outermost walk ends
    size_t sweepAt = 0;    // entry count at which the next subscription sweeps out dead entries
};

std::recursive_mutex& Lock();
void RegisterList(HandlerList* list);
// Appends a subscription, first dropping dead entries when the list has doubled since its last sweep
// (amortised constant time; never more than twice the live entries, plus a few).
void Add(HandlerList& list, Entry entry);

template <class E>
inline HandlerList* g_list = nullptr;

template <class E>
HandlerList& ListFor() {
    if (!g_list<E>) {
        g_list<E> = new HandlerList();  // lives for the whole process, never cleared
        RegisterList(g_list<E>);
    }
    return *g_list<E>;
}

template <class T, class E>
concept CallableHandler = requires(T& t, const E& e) {
    t.HandleEvent(e);
};

// True when T has a public HandleEvent taking exactly `const E&`, declared or inherited (a base's
// overloads must be brought in with `using Base::HandleEvent;` when the class declares its own).
// The exact-signature test keeps a handler of a base message type from catching derived types.
template <class T, class E>
concept HasHandler = CallableHandler<T, E> && requires {
    static_cast<decltype(std::declval<T&>().HandleEvent(std::declval<const E&>())) (T::*)(const E&)>(
        &T::HandleEvent);
};

// Shapes of a HandleEvent for E that look like a handler but could never be called by the bus. Each
// deduces from the class's HandleEvent overload set; only public members are seen (a non-public
// HandleEvent is never a handler, by design).
template <class E>
struct HandlerShape {
    template <class C, class R>
    static C Const(R (C::*)(const E&) const);
    template <class C, class R>
    static C ByValue(R (C::*)(E));
    template <class C, class R>
    static C ByValueConst(R (C::*)(E) const);
    template <class C, class R>
    static C ByRef(R (C::*)(E&));
    template <class C, class R>
    static C ByRefConst(R (C::*)(E&) const);
    template <class C, class R>
    static C ByMove(R (C::*)(E&&));
    template <class C, class R>
    static C ByMoveConst(R (C::*)(E&&) const);
    template <class R>
    static void Static(R (*)(const E&));
    template <class R>
    static void StaticByValue(R (*)(E));
};

template <class T, class E>
concept HasConstHandler = requires {
    HandlerShape<E>::Const(&T::HandleEvent);
};
template <class T, class E>
concept HasByValueHandler = requires {
    HandlerShape<E>::ByValue(&T::HandleEvent);
}
|| requires {
    HandlerShape<E>::ByValueConst(&T::HandleEvent);
};
template <class T, class E>
concept HasByRefHandler = requires {
    HandlerShape<E>::ByRef(&T::HandleEvent);
}
|| requires {
    HandlerShape<E>::ByRefConst(&T::HandleEvent);
}
|| requires {
    HandlerShape<E>::ByMove(&T::HandleEvent);
}
|| requires {
    HandlerShape<E>::ByMoveConst(&T::HandleEvent);
};
template <class T, class E>
concept HasStaticHandler = requires {
    HandlerShape<E>::Static(&T::HandleEvent);
}
|| requires {
    HandlerShape<E>::StaticByValue(&T::HandleEvent);
};

// Compile-time refusal of every handler shape the bus would skip in silence.
template <class T, class E>
constexpr void CheckHandlerShapes() {
    static_assert(!HasConstHandler<T, E>,
                  "HandleEvent(const E&) const is never called: handlers are non-const members");
    static_assert(!HasByValueHandler<T, E>, "HandleEvent(E) is never called: take the message as const E&");
    static_assert(!HasByRefHandler<T, E>,
                  "HandleEvent(E&) / HandleEvent(E&&) is never called: take the message as const E&");
    static_assert(!HasStaticHandler<T, E>, "a static HandleEvent is never called: make it a member");
}

template <class T>
inline constexpr bool kIsEngineObject = std::is_base_of_v<engine::Object, T>;

}  // namespace bus_detail

// Defined in Events.h: `type` is the TypeList of the game's catalogue.
struct GameEventList;

// Marks message types that may travel on the bus. Specialised by SNOUT_BUS_EVENTS and by tests.
template <class E>
struct IsBusEvent : std::false_type {};

class NotificationSystem {
public:
    // Hook called after a handler that returned a value: (subscriber, result). Default: nothing.
    static inline std::function<void(void* subscriber, const std::any& result)> HandlerResultProcessing =
        [](void*, const std::any&) {};

    // Registers every public HandleEvent of the subscriber for the game's catalogue. Engine objects
    // (components, game objects) are held through their handle, other objects through a shared_ptr.
    template <class T, class L = GameEventList>
    static void Subscribe(T* subscriber) {
        SubscribeTo<typename L::type>(subscriber);
    }
    template <class T, class L = GameEventList>
    static void Subscribe(const std::shared_ptr<T>& subscriber) {
        SubscribeTo<typename L::type>(subscriber);
    }

    // The same for an explicit list of message types (tests use their own).
    template <class Events, class T>
    static void SubscribeTo(T* subscriber) {
        if (!subscriber) throw std::invalid_argument("subscriber");
        std::lock_guard<std::recursive_mutex> lock(bus_detail::Lock());
        Register<T>(Events{}, [&](bus_detail::Entry& e) {
            if constexpr (bus_detail::kIsEngineObject<T>) {
                e.index = subscriber->HandleIndex();
                e.generation = subscriber->HandleGeneration();
            } else {
                static_assert(bus_detail::kIsEngineObject<T>, "plain objects subscribe through a shared_ptr");
            }
        });
    }
    template <class Events, class T>
    static void SubscribeTo(const std::shared_ptr<T>& subscriber) {
        if (!subscriber) throw std::invalid_argument("subscriber");
        std::lock_guard<std::recursive_mutex> lock(bus_detail::Lock());
        Register<T>(Events{}, [&](bus_detail::Entry& e) {
            e.weak =
                std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(subscriber));
            e.raw = const_cast<std::remove_const_t<T>*>(subscriber.get());
        });
    }

    // Delivers to every live subscriber of exactly type E, newest first.
    template <class E>
    static void Publish(const E* message) {
        static_assert(IsBusEvent<E>::value, "not a bus message type: add it to SNOUT_BUS_EVENTS");
        if (!message) throw std::invalid_argument("message");
        std::lock_guard<std::recursive_mutex> lock(bus_detail::Lock());
        bus_detail::HandlerList* list = bus_detail::g_list<E>;
        if (!list) return;
        Walk(*list, message);
    }
    template <class E>
    static void Publish(const E& message) {
        Publish(&message);
    }

    // For tests and diagnostics: whether a list exists for E, and how many entries it holds.
    template <class E>
    static bool HasList() {
        return bus_detail::g_list<E> != nullptr;
    }
    template <class E>
    static size_t EntryCount() {
        return bus_detail::g_list<E> ? bus_detail::g_list<E>->entries.size() : 0;
    }

private:
    template <class T, class... Es, class Fill>
    static void Register(TypeList<Es...>, Fill&& fill) {
        using Plain = std::remove_const_t<T>;
        (bus_detail::CheckHandlerShapes<Plain, Es>(), ...);
        // A class with handlers that could be derived from could also lose them in silence: a
        // derived class declaring its own HandleEvent hides the base's, and a base subscribing
        // `this` registers only what the base declares. Subscribed classes with handlers are final.
        static_assert(!(bus_detail::HasHandler<Plain, Es> || ...) || std::is_final_v<Plain>,
                      "a class whose HandleEvent handlers the bus registers must be final");
        (RegisterOne<T, Es>(fill), ...);
    }

    template <class T, class E, class Fill>
    static void RegisterOne(Fill& fill) {
        using Plain = std::remove_const_t<T>;
        if constexpr (bus_detail::HasHandler<Plain, E>) {
            bus_detail::Entry e;
            fill(e);
            if constexpr (bus_detail::kIsEngineObject<Plain>) {
                if (e.generation != 0) {
                    e.thunk = [](void* self, const void* msg) {
                        auto* obj = static_cast<Plain*>(static_cast<engine::Object*>(self));
                        Call(obj, *static_cast<const E*>(msg));
                    };
                } else {
                    e.thunk = [](void* self, const void* msg) {
                        Call(static_cast<Plain*>(self), *static_cast<const E*>(msg));
                    };
                }
            } else {
                e.thunk = [](void* self, const void* msg) {
                    Call(static_cast<Plain*>(self), *static_cast<const E*>(msg));
                };
            }
            bus_detail::Add(bus_detail::ListFor<E>(), std::move(e));
        }
    }

    template <class T, class E>
    static void Call(T* self, const E& message) {
        using R = decltype(self->HandleEvent(message));
        if constexpr (std::is_void_v<R>) {
            self->HandleEvent(message);
        } else {
            R result = self->HandleEvent(message);
            if constexpr (std::is_pointer_v<R>) {
                if (!result) return;
            }
            HandlerResultProcessing(self, std::any(result));
        }
    }

    static void Walk(bus_detail::HandlerList& list, const void* message);
};

}  // namespace Tarvo
