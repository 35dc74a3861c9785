// An animator controller: named bool, int and trigger parameters, named states and transitions
// between them. Each Update evaluates the transitions of the current state (then the any-state
// ones) in the order added; the first whose conditions all hold switches the state and consumes
// the triggers it tested. What a state looks like is up to whoever reads CurrentState() and
// StateTime() (a pose component, a clip player); with no states the animator is a parameter bag.
// Unknown parameter names read as false / 0; setting one creates it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Animator : public Component {
public:
    struct Condition {
        enum class Kind { IfTrue, IfFalse, Trigger, IntEquals, IntGreater, IntLess };
        Kind kind = Kind::IfTrue;
        std::string parameter;
        int value = 0;
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = 0;  // seconds the source state must have run first
    };

    void SetBool(const std::string& name, bool value) { _bools[name] = value; }
    [[nodiscard]] bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { _ints[name] = value; }
    [[nodiscard]] int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name) { _triggers[name] = true; }

    void AddState(const std::string& name);
    void AddTransition(Transition t) { _transitions.push_back(std::move(t)); }
    // Switches at once (no blend), restarting the state's time.
    void Play(const std::string& state);
    [[nodiscard]] const std::string& CurrentState() const { return _state; }
    [[nodiscard]] float StateTime() const { return _stateTime; }  // seconds in the current state
    // Evaluates transitions after advancing by dt (Update does this with the frame time).
    void Tick(float dt);

protected:
    void Update() override;

private:
    bool Holds(const Condition& c) const;
    std::map<std::string, bool> _bools;
    std::map<std::string, int> _ints;
    std::map<std::string, bool> _triggers;
    std::vector<std::string> _states;
    std::vector<Transition> _transitions;
    std::string _state;
    float _stateTime = 0;
};

}  // namespace engine
