#include "game/config/SkinSetting.h"

namespace Tarvo {

float SkinSetting::Scale() const {
    switch (m_size) {
        case SkinSize::Small:
            return 0.6f;
        case SkinSize::Normal:
            return 0.8f;
        case SkinSize::Big:
            break;
    }
    return 1.0f;
}

std::string SkinSetting::BarkingSound() const {
    if (!m_barkingSoundOverride.empty()) return m_barkingSoundOverride;
    switch (m_size) {
        case SkinSize::Small:
            return "BarkingSmall";
        case SkinSize::Normal:
            return "BarkingNormal";
        case SkinSize::Big:
            break;
    }
    // A size outside the enumeration has no sound of its own; it barks like the size it is
    // scaled as (Big), rather than asking for a sound that does not exist.
    return "BarkingBig";
}

std::string SkinSetting::LockedTextKey() const {
    switch (m_unlockMode) {
        case UnlockMode::Gift:
            break;
        case UnlockMode::D1:
            return "info.locked.D1";
        case UnlockMode::D3:
            return "info.locked.D3";
        case UnlockMode::D7:
            return "info.locked.D7";
        case UnlockMode::WatchAd:
            return "info.locked.watchad";
    }
    return "info.locked.gift";
}

}  // namespace Tarvo
