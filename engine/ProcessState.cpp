/*
 * Hands each process-wide service its own reset in turn and keeps no state of its own; the call
 * can block, since Audio::Reset first waits for a device still being opened.
 */
#include "engine/ProcessState.h"

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Font.h"

namespace engine {

void ResetProcessState() {
    Input::Reset();
    Audio::Reset();
    Device::Reset();
    Canvas2D::Reset();
    FontSet::ResetDefault();
    GlyphAtlas::ResetDefault();
    clock::UseSystemTime();
    Random::Reset();
    detail::Handles().ReorderFreeSlots();
}

}  // namespace engine
