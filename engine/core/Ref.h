// Generation-checked handles. Every GameObject and Component gets a slot in one process-wide
// table when it is created; destroying it bumps the slot's generation, so every Ref<T> to it
// turns null at once, even though the memory of the slot is reused later. A Ref with generation
// 0 is the null handle. This is what makes the event bus's weak subscribers exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
class HandleTable {
public:
    // Returns the slot index; the object's generation is the slot's current one.
    uint32_t Acquire(Object* object);
    void Release(uint32_t index);
    [[nodiscard]] Object* Resolve(uint32_t index, uint32_t generation) const {
        if (generation == 0 || index >= _slots.size()) return nullptr;
        const HandleSlot& s = _slots[index];
        return s.generation == generation ? s.object : nullptr;
    }
    [[nodiscard]] uint32_t GenerationOf(uint32_t index) const { return _slots[index].generation; }
    // Hands the free slots out lowest index first from now on, as a fresh table would. Generations
    // are kept: a handle that outlived its object must never match a new one.
    void ReorderFreeSlots();

private:
    std::vector<HandleSlot> _slots;
    std::vector<uint32_t> _free;
};
// Every Ref::Get goes through it. Where the standard library's vector can be built at compile time
// the table is initialised before any code runs (so no guard to test at each call) and torn down
// after every object built at start-up; elsewhere (the web toolchain's library) it is made on
// first use.
#if defined(__cpp_lib_constexpr_vector)
inline constinit HandleTable g_handles;
inline HandleTable& Handles() {
    return g_handles;
}
#else
inline HandleTable& Handles() {
    static HandleTable s_handles;
    return s_handles;
}
#endif
}  // namespace detail

// Base of everything a handle can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] uint32_t HandleIndex() const { return _handleIndex; }
    [[nodiscard]] uint32_t HandleGeneration() const { return _handleGeneration; }
    // False once the object has been destroyed by the scene (its handles are null from then on).
    [[nodiscard]] bool IsAlive() const { return _alive; }

protected:
    // Called by the scene when the object is torn down: handles die here, before the memory goes.
    void KillHandle();

private:
    uint32_t _handleIndex;
    uint32_t _handleGeneration;
    bool _alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, a Ref is a weak T*
        // Object's own liveness: a class may have an IsAlive of its own (a particle system's
        // "particles still alive") that must not decide whether a handle can be taken.
        const Object* base = object;
        if (base && base->IsAlive()) {
            _index = object->HandleIndex();
            _generation = object->HandleGeneration();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    [[nodiscard]] T* Get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(detail::Handles().Resolve(_index, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when this handle once pointed at something (even if that is gone now).
    [[nodiscard]] bool WasSet() const { return _generation != 0; }
    void Reset() { _index = 0, _generation = 0; }

    // Identity comparison: same slot and generation.
    bool operator==(const Ref& o) const { return _index == o._index && _generation == o._generation; }
    [[nodiscard]] uint32_t Index() const { return _index; }
    [[nodiscard]] uint32_t Generation() const { return _generation; }

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
