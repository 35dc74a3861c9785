/*
 * Hands out handle slots and ties each Object to one from construction until its handle is killed.
 * Releasing a slot raises its generation at once, so Acquire reuses it as it stands: a Ref taken
 * at generation 1 no longer matches once the slot is at 2.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <functional>

namespace engine {
namespace detail {

uint32_t HandleTable::Acquire(Object* object) {
    if (!_free.empty()) {
        uint32_t index = _free.back();
        _free.pop_back();
        _slots[index].object = object;
        return index;
    }
    _slots.push_back(HandleSlot{object, 1});
    return static_cast<uint32_t>(_slots.size() - 1);
}

void HandleTable::Release(uint32_t index) {
    HandleSlot& s = _slots[index];
    s.object = nullptr;
    // Skip 0 on wrap-around: generation 0 is reserved for the null handle.
    if (++s.generation == 0) s.generation = 1;
    _free.push_back(index);
}

void HandleTable::ReorderFreeSlots() {
    // Acquire takes from the back.
    std::sort(_free.begin(), _free.end(), std::greater<>());
}

}  // namespace detail

Object::Object() {
    _handleIndex = detail::Handles().Acquire(this);
    _handleGeneration = detail::Handles().GenerationOf(_handleIndex);
}

Object::~Object() {
    KillHandle();
}

void Object::KillHandle() {
    // The scene kills the handle early and the destructor calls this again; a second Release would
    // put the slot on the free list twice.
    if (!_alive) return;
    _alive = false;
    detail::Handles().Release(_handleIndex);
}

}  // namespace engine
