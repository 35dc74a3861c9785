// The key of every text the game shows, in one place: code asks LanguageManager for these, and
// the tables' test checks that every table of every language holds each of them (and nothing else,
// besides the picker's "language.N" names). A new text gets its constant here and an entry in each
// table. The English text is noted beside each key; "[X]" marks where the game fills in a value.
#pragma once

#include <array>
#include <string>

namespace Tarvo::keys {

// Match HUD
inline constexpr const char* kHudPlayPrompt = "hud.play";    // Tap, click or press Space to play
inline constexpr const char* kHudPaused = "hud.paused";      // Paused
inline constexpr const char* kHudTimeUp = "hud.timeup";      // Time's up!
inline constexpr const char* kHudReady = "hud.ready";        // Ready…
inline constexpr const char* kHudGo = "hud.go";              // Go!
inline constexpr const char* kVersusTitle = "versus.title";  // Your rivals
inline constexpr const char* kVersusMark = "versus.vs";      // VS

// Tutorial
inline constexpr const char* kTutorialMove = "tuto.move";    // Drag anywhere to steer your dog
inline constexpr const char* kTutorialSniff = "tuto.sniff";  // Follow your nose: the rings grow as you ge…
inline constexpr const char* kTutorialNose = "tuto.nose";    // The nose points the way: turn until the…
inline constexpr const char* kTutorialDig = "tuto.dig";      // Get close and face it: your dog digs by it…

// Home screen
inline constexpr const char* kMenuPlay = "menu.play";                // Play
inline constexpr const char* kMenuDogs = "menu.dogs";                // Dogs
inline constexpr const char* kMenuCustomize = "menu.customize";      // Dress up
inline constexpr const char* kMenuSettings = "menu.settings";        // Settings
inline constexpr const char* kMenuNew = "menu.new";                  // New!
inline constexpr const char* kComingSoonTitle = "comingsoon.title";  // Coming soon!
inline constexpr const char* kComingSoonBody = "comingsoon.body";    // This corner of the kennel is…

// Ranking and gifts
inline constexpr const char* kTitleLevel = "title.level";      // Level
inline constexpr const char* kRankLevelMax = "rank.levelmax";  // Level Max
inline constexpr const char* kTitleLevelUp = "title.levelup";  // Level [X] gift!
inline constexpr const char* kTitleGift = "title.gift";        // You found a present!
inline constexpr const char* kResultsTitle = "results.title";  // Results
inline constexpr const char* kRankYou = "rank.you";            // You
inline constexpr const char* kRankXpGained = "rank.xpgained";  // +[X] XP
// Replays: the ranking's button and the replay viewer's controls.
inline constexpr const char* kReplayWatch = "replay.watch";      // Watch again
inline constexpr const char* kReplayTitle = "replay.title";      // Replay
inline constexpr const char* kReplayPause = "replay.pause";      // Pause
inline constexpr const char* kReplayPlay = "replay.play";        // Play
inline constexpr const char* kReplayRestart = "replay.restart";  // Restart

// Buttons shared by several screens
inline constexpr const char* kButtonCollect = "button.collect";    // Collect [X] XP
inline constexpr const char* kButtonContinue = "button.continue";  // Continue
inline constexpr const char* kButtonSkip = "button.skip";          // Skip
inline constexpr const char* kButtonOpen = "button.open";          // Open
inline constexpr const char* kButtonGreat = "button.great";        // Great!
inline constexpr const char* kButtonWatchAd = "button.watchad";    // Watch a video
inline constexpr const char* kButtonClose = "button.close";        // Close
inline constexpr const char* kButtonBack = "button.back";          // Back
inline constexpr const char* kButtonHome = "button.home";          // Back home
inline constexpr const char* kButtonNext = "button.next";          // Next
inline constexpr const char* kButtonSave = "button.save";          // Save
inline constexpr const char* kButtonOk = "button.ok";              // OK

// A second game on a storage folder another game holds
inline constexpr const char* kAlreadyRunning =
    "alreadyrunning.body";  // Snoutfield is already running with this profile. ...

// Unlock screens
inline constexpr const char* kRewardSkin = "reward.skin";        // New dog!
inline constexpr const char* kRewardHat = "reward.hat";          // New hat!
inline constexpr const char* kRewardGlasses = "reward.glasses";  // New glasses!
inline constexpr const char* kRewardTryOn = "reward.tryon";      // Your dog is trying it on

// Locked skins, by unlock mode
inline constexpr const char* kLockedGift = "info.locked.gift";        // Found in gifts
inline constexpr const char* kLockedD1 = "info.locked.D1";            // Unlocks on day 1
inline constexpr const char* kLockedD3 = "info.locked.D3";            // Unlocks on day 3
inline constexpr const char* kLockedD7 = "info.locked.D7";            // Unlocks on day 7
inline constexpr const char* kLockedWatchAd = "info.locked.watchad";  // Watch a video to unlock

// Skin collection
inline constexpr const char* kCollectionTitle = "collection.title";      // Your dogs
inline constexpr const char* kCollectionUnknown = "collection.unknown";  // ???
inline constexpr const char* kCollectionChoose = "collection.choose";    // Choose
inline constexpr const char* kCollectionChosen = "collection.chosen";    // Chosen
inline constexpr const char* kCollectionCoat = "collection.coat";        // Coat

// Customisation
inline constexpr const char* kCustomizeHats = "customize.hats";        // Hats
inline constexpr const char* kCustomizeGlasses = "customize.glasses";  // Glasses
inline constexpr const char* kCustomizeName = "customize.name";        // Name
inline constexpr const char* kCustomizeNone = "customize.none";        // None

// Rewarded video
inline constexpr const char* kAdTitle = "ad.title";              // Rewarded video
inline constexpr const char* kAdCountdown = "ad.countdown";      // Your reward in [X] s
inline constexpr const char* kAdUnavailable = "ad.unavailable";  // No video right now. Try again later.
inline constexpr const char* kAdRewarded = "ad.rewarded";        // Reward earned!

// Settings screen
inline constexpr const char* kSettingsTitle = "settings.title";                  // Settings
inline constexpr const char* kSettingsMusic = "settings.music";                  // Music
inline constexpr const char* kSettingsSound = "settings.sound";                  // Sound effects
inline constexpr const char* kSettingsVibration = "settings.vibration";          // Vibration
inline constexpr const char* kSettingsLanguage = "settings.language";            // Language
inline constexpr const char* kSettingsPrivacy = "settings.privacy";              // Data privacy
inline constexpr const char* kSettingsReducedMotion = "settings.reducedmotion";  // Reduced motion
inline constexpr const char* kSettingsVersion = "settings.version";              // Version [X]
inline constexpr const char* kSettingsOn = "settings.on";                        // On
inline constexpr const char* kSettingsOff = "settings.off";                      // Off

// Rating prompt
inline constexpr const char* kReviewLikeTitle = "review.like.title";  // Do you like Snoutfield?
inline constexpr const char* kReviewLikeYes = "review.like.yes";      // Yes, a lot!
inline constexpr const char* kReviewLikeNo = "review.like.no";        // Not really
inline constexpr const char* kReviewRateTitle = "review.rate.title";  // Would you rate us?
inline constexpr const char* kReviewRateBody =
    "review.rate.body";  // A few stars in the store help other dog lo…
inline constexpr const char* kReviewRateYes = "review.rate.yes";  // Rate now
inline constexpr const char* kReviewRateNo = "review.rate.no";    // No, thanks

// Developer panel
inline constexpr const char* kAdminTitle = "admin.title";          // Developer panel
inline constexpr const char* kAdminUnlockAll = "admin.unlockall";  // Unlock everything
inline constexpr const char* kAdminReset = "admin.reset";          // Reset profile
inline constexpr const char* kAdminCurrency = "admin.currency";    // Add 500 coins
inline constexpr const char* kAdminMinigame = "admin.minigame";    // Mini-game

// Mini-game
inline constexpr const char* kMinigameTitle = "minigame.title";  // Fetch!
inline constexpr const char* kMinigameHint = "minigame.hint";  // Push the ball into the goal before the tim…
inline constexpr const char* kMinigameScore = "minigame.score";      // Goals: [X]
inline constexpr const char* kMinigameBest = "minigame.best";        // Best: [X]
inline constexpr const char* kMinigameAgain = "minigame.again";      // Play again
inline constexpr const char* kMinigameNewBest = "minigame.newbest";  // New best!

// Privacy windows (table source Privacy)
inline constexpr const char* kConsentIntroTitle = "consent.intro.title";  // Before we play
inline constexpr const char* kConsentIntroBody =
    "consent.intro.body";                                    // Snoutfield shows ads and counts anonymous…
inline constexpr const char* kConsentAge = "consent.age";    // I am 16 or older
inline constexpr const char* kConsentPlay = "consent.play";  // Let's play
inline constexpr const char* kConsentMoreInfo = "consent.moreinfo";     // More information
inline constexpr const char* kConsentPolicy = "consent.policy";         // Privacy policy
inline constexpr const char* kConsentInfoTitle = "consent.info.title";  // Your data
inline constexpr const char* kConsentInfoBody =
    "consent.info.body";  // With your consent, our ad partner may use…
inline constexpr const char* kConsentSettingsTitle = "consent.settings.title";  // Privacy settings
inline constexpr const char* kConsentAdsLabel = "consent.ads.label";            // Personalised ads
inline constexpr const char* kConsentAdsOn = "consent.ads.on";  // See ads tailored by your interests
inline constexpr const char* kConsentAdsOff =
    "consent.ads.off";  // Don't see ads personalised by your interests
inline constexpr const char* kConsentAnalyticsLabel = "consent.analytics.label";  // Game statistics
inline constexpr const char* kConsentAnalyticsBody =
    "consent.analytics.body";  // Anonymous statistics help us balance the g…
inline constexpr const char* kConsentWarningTitle = "consent.warning.title";  // Statistics off
inline constexpr const char* kConsentWarningBody =
    "consent.warning.body";  // Without statistics we cannot see which lev…
inline constexpr const char* kConsentWarningUnderstand = "consent.warning.understand";  // I understand
inline constexpr const char* kConsentWarningFix = "consent.warning.fix";                // Change settings

// Pause card
inline constexpr const char* kPauseResume = "pause.resume";  // Resume
inline constexpr const char* kPauseHome = "pause.home";      // Home
inline constexpr const char* kPauseLeave = "pause.leave";    // Going home ends this match without a score.

// Unlock card: a cosmetic has no name of its own, so its kind and number stand in
inline constexpr const char* kRewardHatNamed = "reward.hat.named";          // Hat no. [X]
inline constexpr const char* kRewardGlassesNamed = "reward.glasses.named";  // Glasses no. [X]

// Saving and reading the profile
inline constexpr const char* kSaveFailed = "save.failed";     // Your progress can't be saved.
inline constexpr const char* kSaveWhyFull = "save.why.full";  // The disk is full.
inline constexpr const char* kSaveWhyDenied =
    "save.why.denied";  // The game may not write to its save folder.
inline constexpr const char* kSaveWhyFolder =
    "save.why.folder";                                      // The save folder is missing and can't be made.
inline constexpr const char* kSaveWhyKey = "save.why.key";  // The game's save key is missing or broken.
inline constexpr const char* kSaveWhyOther = "save.why.other";                // Writing the save file failed.
inline constexpr const char* kSavePlayOn = "save.playon";                     // You can play on.
inline constexpr const char* kProfileDamagedTitle = "profile.damaged.title";  // Progress not read
inline constexpr const char* kProfileDamaged =
    "profile.damaged";  // Your progress could not be read; a copy is kept as [X]. The game starts afresh.

// Privacy: why play waits
inline constexpr const char* kConsentAgeNeeded =
    "consent.age.needed";  // Confirm your age on the first page to play.
inline constexpr const char* kConsentAgeSwitch =
    "consent.age.switch";  // Switch on the age confirmation above to play.

// The browser page around the game, shown before the game runs: tools/web/write_start_texts.py
// copies them into the page's script.
inline constexpr const char* kWebLoading = "web.loading";      // Loading…
inline constexpr const char* kWebTapToPlay = "web.tap";        // Tap to play
inline constexpr const char* kWebTurnUpright = "web.turn";     // Turn your phone upright to play.
inline constexpr const char* kWebRestoring = "web.restoring";  // Restoring graphics…

// Every key above.
inline constexpr std::array kAll = {kHudPlayPrompt,
                                    kHudPaused,
                                    kHudTimeUp,
                                    kHudReady,
                                    kHudGo,
                                    kVersusTitle,
                                    kTutorialMove,
                                    kTutorialSniff,
                                    kTutorialNose,
                                    kTutorialDig,
                                    kMenuPlay,
                                    kMenuDogs,
                                    kMenuCustomize,
                                    kMenuSettings,
                                    kMenuNew,
                                    kTitleLevel,
                                    kButtonCollect,
                                    kRankLevelMax,
                                    kButtonContinue,
                                    kButtonSkip,
                                    kTitleLevelUp,
                                    kTitleGift,
                                    kButtonOpen,
                                    kRewardSkin,
                                    kRewardHat,
                                    kRewardGlasses,
                                    kButtonGreat,
                                    kLockedGift,
                                    kLockedD1,
                                    kLockedD3,
                                    kLockedD7,
                                    kLockedWatchAd,
                                    kCollectionTitle,
                                    kCollectionUnknown,
                                    kCollectionChoose,
                                    kCollectionChosen,
                                    kCollectionCoat,
                                    kButtonWatchAd,
                                    kCustomizeHats,
                                    kCustomizeGlasses,
                                    kCustomizeName,
                                    kCustomizeNone,
                                    kAdTitle,
                                    kAdCountdown,
                                    kAdUnavailable,
                                    kAdRewarded,
                                    kButtonClose,
                                    kButtonBack,
                                    kSettingsTitle,
                                    kSettingsMusic,
                                    kSettingsSound,
                                    kSettingsVibration,
                                    kSettingsLanguage,
                                    kSettingsPrivacy,
                                    kSettingsReducedMotion,
                                    kSettingsVersion,
                                    kSettingsOn,
                                    kSettingsOff,
                                    kReviewLikeTitle,
                                    kReviewLikeYes,
                                    kReviewLikeNo,
                                    kReviewRateTitle,
                                    kReviewRateBody,
                                    kReviewRateYes,
                                    kReviewRateNo,
                                    kAdminTitle,
                                    kAdminUnlockAll,
                                    kAdminReset,
                                    kAdminCurrency,
                                    kAdminMinigame,
                                    kMinigameTitle,
                                    kMinigameHint,
                                    kMinigameScore,
                                    kMinigameBest,
                                    kMinigameAgain,
                                    kMinigameNewBest,
                                    kButtonHome,
                                    kConsentIntroTitle,
                                    kConsentIntroBody,
                                    kConsentAge,
                                    kConsentPlay,
                                    kConsentMoreInfo,
                                    kConsentPolicy,
                                    kConsentInfoTitle,
                                    kConsentInfoBody,
                                    kButtonNext,
                                    kConsentSettingsTitle,
                                    kConsentAdsLabel,
                                    kConsentAdsOn,
                                    kConsentAdsOff,
                                    kConsentAnalyticsLabel,
                                    kConsentAnalyticsBody,
                                    kButtonSave,
                                    kConsentWarningTitle,
                                    kConsentWarningBody,
                                    kConsentWarningUnderstand,
                                    kConsentWarningFix,
                                    kVersusMark,
                                    kComingSoonTitle,
                                    kComingSoonBody,
                                    kResultsTitle,
                                    kRankYou,
                                    kRankXpGained,
                                    kButtonOk,
                                    kAlreadyRunning,
                                    kRewardTryOn,
                                    kReplayWatch,
                                    kReplayTitle,
                                    kReplayPause,
                                    kReplayPlay,
                                    kReplayRestart,
                                    kPauseResume,
                                    kPauseHome,
                                    kPauseLeave,
                                    kRewardHatNamed,
                                    kRewardGlassesNamed,
                                    kSaveFailed,
                                    kSaveWhyFull,
                                    kSaveWhyDenied,
                                    kSaveWhyFolder,
                                    kSaveWhyKey,
                                    kSaveWhyOther,
                                    kSavePlayOn,
                                    kProfileDamagedTitle,
                                    kProfileDamaged,
                                    kConsentAgeNeeded,
                                    kConsentAgeSwitch,
                                    kWebLoading,
                                    kWebTapToPlay,
                                    kWebTurnUpright,
                                    kWebRestoring};

// The picker's name of the language at a position ("language.3"), written in that language.
inline std::string LanguageNameKey(int p_position) {
    return "language." + std::to_string(p_position);
}
inline constexpr int kLanguageNameCount = 10;

}  // namespace Tarvo::keys
