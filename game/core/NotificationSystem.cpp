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

namespace {

constexpr size_t kFirstSweep = 16;

void Compact(HandlerList& p_list) {
    p_list.entries.erase(
        std::remove_if(p_list.entries.begin(), p_list.entries.end(), [](const Entry& e) { return e.dead; }),
        p_list.entries.end());
    p_list.hasDead = false;
}

}  // namespace

void Add(HandlerList& p_list, Entry p_entry) {
    if (p_list.entries.size() >= p_list.sweepAt) {
        const engine::detail::HandleTable& handles = engine::detail::Handles();
        for (Entry& e : p_list.entries) {
            if (e.dead || !e.Gone(handles)) continue;
            e.dead = true;
            p_list.hasDead = true;
        }
        // During a walk of this list (a handler subscribing) its indices must hold: the outermost
        // walk removes what was flagged here.
        if (p_list.walking == 0 && p_list.hasDead) Compact(p_list);
        p_list.sweepAt = std::max(kFirstSweep, 2 * p_list.entries.size());
    }
    p_list.entries.push_back(std::move(p_entry));
}

}  // namespace bus_detail

void NotificationSystem::Walk(bus_detail::HandlerList& list, const void* message) {
    struct Depth {
        bus_detail::HandlerList& l;
        explicit Depth(bus_detail::HandlerList& pl) : l(pl) { ++l.walking; }
        ~Depth() {
            // Only the outermost walk compacts, so indices stay valid for every walk in progress.
            if (--l.walking == 0 && l.hasDead) bus_detail::Compact(l);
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
