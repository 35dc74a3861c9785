// The output through OpenAL (OpenAL Soft on desktop, Emscripten's OpenAL on the web): one buffer per
// clip, uploaded on first play, and a fixed pool of sources as voices. Spatial voices fade with
// distance from the listener (inverse distance, clamped) and pan by direction.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct OpenALOptions {
    // Guards the output against overs by turning the whole mix down for a moment. The game keeps it
    // on; level checks turn it off to see the raw mix.
    bool limiter = true;
    int maxVoices = 32;
};

// Opens the default device. Null (and `error` set) when there is none.
std::unique_ptr<AudioBackend> OpenOpenAL(const OpenALOptions& options, std::string& error);

}  // namespace engine
