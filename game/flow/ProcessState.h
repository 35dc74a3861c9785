// The game's share of the process-wide state, beside the engine's (engine/ProcessState.h). Most
// of the game lives in its scenes; these pieces belong to the whole process because they outlive
// scene loads or stand for the app itself:
//   the app root's profile, configuration record and save state (a new profile, data loaded again
//   on first use, no save problem or failure counted) and its forced start; the profile key, read
//   again from its setting; the kits (fresh local backends); the consent store's count of failed
//   saves; the language tables and their folder (back to the game's asset folder); the sound databases and
//   the audio's random stream; the grants of this run; the count of blurring popups; the save notice's
//   once-per-run flag and its time on screen; the list of dogs in play; the bus's hook for handler results.
// Left alone on purpose:
//   - Every service's static Instance (and the match's registration in MatchInfo): each is a
//     generation-checked handle that turns null with its object, so none can dangle; clearing one
//     whose object still lives would cut that object off from the state it hands back.
//   - State kept and cleared by its own object's Awake and OnDestroy (the blur's mode, the video
//     being watched): it never outlives its object.
//   - The bus's subscriptions: weak entries that die with their subscribers and are dropped at the
//     next delivery or subscription.
//   - The asset folder, chosen once by main (the web test runner points it at its own copy).
//   - The art's meshes and made-once flag, an index of what it put in the engine's resource store
//     (which the engine leaves alone too); the menus' art switch, set by every RegisterGameContent;
//     the preview stages' counter, which names each stage's render texture and so must count on
//     past textures the store still holds.
//
// ResetGameProcessState puts every piece back as a fresh process has it. Test fixtures call it with
// engine::ResetProcessState in SetUp (and in TearDown, after the worlds whose objects clean up
// against this state are gone: a collection saves the profile as it closes); the game never does.
#pragma once

namespace Tarvo {

void ResetGameProcessState();

}  // namespace Tarvo
