/*
 * Runs a small state machine driven by named parameters. Tick adds to the time in the current
 * state, looks for the first transition that fits and whose conditions pass Holds, then enters its
 * target through Play, which sets the time back to zero. Lookups of missing parameters create
 * nothing.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = _ints.find(name);
    return it == _ints.end() ? 0 : it->second;
}

void Animator::AddState(const std::string& name) {
    if (std::find(_states.begin(), _states.end(), name) == _states.end()) _states.push_back(name);
    if (_state.empty()) _state = name;  // the first state is the entry state
}

void Animator::Play(const std::string& state) {
    // Registering first lets a caller play a state that was never added.
    AddState(state);
    _state = state;
    _stateTime = 0;
}

bool Animator::Holds(const Condition& c) const {
    switch (c.kind) {
        case Condition::Kind::IfTrue:
            return GetBool(c.parameter);
        case Condition::Kind::IfFalse:
            return !GetBool(c.parameter);
        case Condition::Kind::Trigger: {
            auto it = _triggers.find(c.parameter);
            return it != _triggers.end() && it->second;
        }
        case Condition::Kind::IntEquals:
            return GetInteger(c.parameter) == c.value;
        case Condition::Kind::IntGreater:
            return GetInteger(c.parameter) > c.value;
        case Condition::Kind::IntLess:
            return GetInteger(c.parameter) < c.value;
    }
    return false;
}

void Animator::Tick(float dt) {
    _stateTime += std::max(dt, 0.0f);
    // Own-state transitions first, then any-state ones, each in the order added.
    for (int pass = 0; pass < 2; ++pass)
        for (const Transition& t : _transitions) {
            if (pass == 0 ? t.from != _state : !t.from.empty()) continue;
            if (t.to == _state && t.from.empty()) continue;  // an any-state edge does not re-enter itself
            // With exitTime 0.5 and ticks of 0.2 the time reads 0.2, 0.4, 0.6, so the third tick
            // passes; the extra 0.1 is dropped by Play.
            if (_stateTime < t.exitTime) continue;
            // An empty condition list counts as holding, so such a transition waits on exitTime
            // alone.
            bool ok = std::all_of(t.conditions.begin(), t.conditions.end(),
                                  [&](const Condition& c) { return Holds(c); });
            if (!ok) continue;
            // Triggers are cleared only once every condition has held, so a failed attempt leaves
            // them set for a later tick.
            for (const Condition& c : t.conditions)
                if (c.kind == Condition::Kind::Trigger) _triggers[c.parameter] = false;
            Play(t.to);
            return;
        }
}

void Animator::Update() {
    Tick(Time::DeltaTime());
}

}  // namespace engine
