/*
 * Subscribes a listener whose only handler takes Ping by non-const reference.
 */
#include "common.h"

struct Listener final {
    void HandleEvent(Ping&) {}
};
void Subscribe() {
    Tarvo::NotificationSystem::SubscribeTo<Events>(std::make_shared<Listener>());
}
