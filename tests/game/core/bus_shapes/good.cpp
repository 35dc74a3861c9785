// Compiles: the shapes the bus registers, declared, inherited and brought in with `using`.
#include "common.h"

struct Plain final {
    void HandleEvent(const Ping&) {}
    int HandleEvent(const Pong&) { return 1; }
};
class Base : public engine::Component {
public:
    void HandleEvent(const Ping&) {}
};
class Derived final : public Base {
public:
    using Base::HandleEvent;
    void HandleEvent(const Pong&) {}
};

void Subscribe(Derived* p_derived) {
    Tarvo::NotificationSystem::SubscribeTo<Events>(std::make_shared<Plain>());
    Tarvo::NotificationSystem::SubscribeTo<Events>(p_derived);
}
