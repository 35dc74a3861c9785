/*
 * Checks what a skin's settings lead to on screen and in sound, and how asset names are built from
 * numbers. A small helper builds a skin from plain numbers, and each test runs a table through one
 * method. Much of each table is about values outside the known range, which must give a usable
 * fallback.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/config/AssetNames.h"
#include "game/config/SkinSetting.h"

using namespace Tarvo;

namespace {

// Takes ints and casts them, so that cases can pass values such as 9 or -1 that match no known
// size or mode.
SkinSetting Skin(int p_size, std::string p_override = {}, int p_mode = 0) {
    SkinSetting s;
    s.m_size = static_cast<SkinSize>(p_size);
    s.m_barkingSoundOverride = std::move(p_override);
    s.m_unlockMode = static_cast<UnlockMode>(p_mode);
    return s;
}

TEST(SkinSettingTest, ScaleBySizeAndOutOfRangeIsFullSize) {
    struct Case {
        int size;
        float scale;
    } cases[] = {{0, 0.6f}, {1, 0.8f}, {2, 1.0f}, {3, 1.0f}, {-1, 1.0f}, {INT_MAX, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Skin(c.size).Scale(), c.scale) << "size " << c.size;
}

// An override wins whatever the size, even an unknown one; an empty override means that the size
// decides.
TEST(SkinSettingTest, BarkingSoundFollowsSizeUnlessOverridden) {
    struct Case {
        int size;
        const char* override;
        const char* sound;
    } cases[] = {
        {0, "", "BarkingSmall"},
        {1, "", "BarkingNormal"},
        {2, "", "BarkingBig"},
        // No sound exists for an unknown size; it barks like the size it is drawn as.
        {9, "", "BarkingBig"},
        {0, "Howl", "Howl"},
        {2, "Howl", "Howl"},
        {9, "BarkingSmall", "BarkingSmall"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Skin(c.size, c.override).BarkingSound(), c.sound)
            << "size " << c.size << " override " << c.override;
}

// Modes 1 to 4 have their own key. Mode 0 and unknown values such as 5 and -1 share the gift key,
// so a key always comes back.
TEST(SkinSettingTest, LockedTextKeyByUnlockMode) {
    struct Case {
        int mode;
        const char* key;
    } cases[] = {
        {0, "info.locked.gift"},    {1, "info.locked.D1"},   {2, "info.locked.D3"},    {3, "info.locked.D7"},
        {4, "info.locked.watchad"}, {5, "info.locked.gift"}, {-1, "info.locked.gift"},
    };
    for (const Case& c : cases) EXPECT_EQ(Skin(1, "", c.mode).LockedTextKey(), c.key) << "mode " << c.mode;
}

// Two digits is a minimum, so 101 keeps all three. The sign does not count towards the width: -5
// becomes "-05". INT_MIN has no positive counterpart in an int, so negating it to get the digits
// would overflow.
TEST(AssetNamesTest, NumbersArePaddedToTwoDigits) {
    struct Case {
        std::string name;
        const char* expected;
    } cases[] = {
        {AssetNames::DogModelName(7), "Dog_07"},
        {AssetNames::DogModelName(12), "Dog_12"},
        {AssetNames::CoatTextureName(7), "tex_dog_07"},
        {AssetNames::CoatTextureName(0), "tex_dog_00"},
        {AssetNames::DoghouseTextureName(101), "tex_doghouse_101"},
        {AssetNames::SkinIconName(101), "icon_dog_101"},
        {AssetNames::SkinIconName(1), "icon_dog_01"},
        {AssetNames::HatIconName(3), "icon_hat_03"},
        {AssetNames::GlassesIconName(12), "icon_glasses_12"},
        {AssetNames::HatModelName(10), "Hat_10"},
        {AssetNames::GlassesModelName(8), "Glasses_08"},
        {AssetNames::Numbered("x_", -5), "x_-05"},
        {AssetNames::Numbered("x_", INT_MIN), "x_-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

}  // namespace
