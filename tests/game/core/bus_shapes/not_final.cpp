// A derived class could hide this one's handlers.
#include "common.h"

struct Listener {
    void HandleEvent(const Ping&) {}
};
void Subscribe() {
    Tarvo::NotificationSystem::SubscribeTo<Events>(std::make_shared<Listener>());
}
