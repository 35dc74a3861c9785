// The app root starts the social and analytics kits when it wakes. The save-folder target links the
// root but none of the other kits (the ad kit would bring the whole interface), so it gets the two
// local kits alone.
#include "game/platform/Kits.h"

namespace Tarvo::Kits {

AnalyticsKit& Analytics() {
    static LocalAnalyticsKit kit;
    return kit;
}
SocialKit& Social() {
    static LocalSocialKit kit;
    return kit;
}

}  // namespace Tarvo::Kits
