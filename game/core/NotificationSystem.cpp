#include "game/core/NotificationSystem.h"

#include <algorithm>

namespace Tarvo {
namespace bus_detail {

std::recursive_mutex& Lock() {
    static std::recursive_mutex m;
    return m;
}

void RegisterList(HandlerList* list) {
    // Kept reachable for the life of the process.
    static std::vector<HandlerList*> all;
    all.push_back(list);
}

}  // namespace bus_detail

void NotificationSystem::Walk(bus_detail::HandlerList& list, const void* message) {
    struct Depth {
        bus_detail::HandlerList& l;
        explicit Depth(bus_detail::HandlerList& pl) : l(pl) { ++l.walking; }
        ~Depth() {
            // Only the outermost walk compacts, so indices stay valid for every walk in progress.
            if (--l.walking == 0 && l.hasDead) {
                l.entries.erase(
                    std::remove_if(l.entries.begin(), l.entries.end(), [](auto& e) { return e.dead; }),
                    l.entries.end());
                l.hasDead = false;
            }
        }
    } depth(list);

    // A reference to the table itself, not its slots: handlers may create objects meanwhile.
    const engine::detail::HandleTable& handles = engine::detail::Handles();
    for (size_t i = list.entries.size(); i-- > 0;) {
        bus_detail::Entry& entry = list.entries[i];
        if (entry.dead) continue;
        std::shared_ptr<void> keep;
        void* self = entry.Resolve(handles, keep);
        if (!self) {
            entry.dead = true;
            list.hasDead = true;
            continue;
        }
        auto thunk = entry.thunk;  // the vector may grow inside the handler
        thunk(self, message);
    }
}

}  // namespace Tarvo
