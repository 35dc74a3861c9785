/*
 * Subscribes a listener whose only handler is static, so it has no object.
 */
#include "common.h"

struct Listener final {
    static void HandleEvent(const Ping&) {}
};
void Subscribe() {
    Tarvo::NotificationSystem::SubscribeTo<Events>(std::make_shared<Listener>());
}
