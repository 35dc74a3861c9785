// A base component subscribes itself; a derived one declares its own HandleEvent, which hides the
// base's Ping handler, and its Pong handler is never registered either (the base subscribes as the
// base).
#include "common.h"

class Base : public engine::Component {
public:
    void HandleEvent(const Ping&) {}

protected:
    void Start() override { Tarvo::NotificationSystem::SubscribeTo<Events>(this); }
};
class Derived final : public Base {
public:
    void HandleEvent(const Pong&) {}
};
