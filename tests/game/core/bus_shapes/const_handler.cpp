/*
 * Subscribes a listener whose only Ping handler is a const member function.
 */
#include "common.h"

struct Listener final {
    void HandleEvent(const Ping&) const {}
};
void Subscribe() {
    Tarvo::NotificationSystem::SubscribeTo<Events>(std::make_shared<Listener>());
}
