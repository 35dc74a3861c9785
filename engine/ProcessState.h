// The engine keeps most of its state in a World; a few pieces belong to the whole process because
// they outlive Worlds or stand for the machine itself:
//   the input snapshot (engine/input), the audio service (engine/audio: its output, back to a
//   fresh recorder, which closes an open device; the group gains and mutes, the listener, the clip
//   folders and every clip it loaded), the device's overrides and hooks (engine/device), the
//   top-down view (Canvas2D), the default fonts and glyph atlas, the wall clock's mode, the seeded
//   random source, and the order the handle table hands out free slots.
// Two are left alone on purpose. The log's sinks each belong to whoever installed them (a
// log::Capture removes its own). The resource store is a cache of content made from its names
// alone (the game's art fills it once per process and keeps its own index of what it made), so an
// entry left over holds exactly what a fresh build would put there; emptying it would only strand
// that index.
//
// ResetProcessState puts every piece back as a fresh process has it, so a test starts as if it
// were the first to run. Test fixtures call it in SetUp (and TearDown); the game never does.
#pragma once

namespace engine {

void ResetProcessState();

}  // namespace engine
