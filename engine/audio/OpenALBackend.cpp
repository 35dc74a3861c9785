#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)  // OpenAL Soft's extensions; the browser's OpenAL has none
#include <AL/alext.h>
#endif

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/ClipDecoder.h"

namespace engine {
namespace {

// Distances in world units: full level within a few dog lengths, then falling off across the arena.
constexpr float kReferenceDistance = 6.0f;
constexpr float kMaxDistance = 40.0f;
constexpr float kRolloff = 1.0f;
// Samples decoded a frame where there is no decoding thread: about a millisecond of a frame's work
// in the browser, so the whole sound set is ready within a few seconds of the first frame.
constexpr size_t kSamplesPerFrame = 1 << 17;

class OpenALBackend : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context, int maxVoices)
        : _device(device), _context(context), _maxVoices(std::max(1, maxVoices)) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    ~OpenALBackend() override {
        _decoder.reset();  // joined before the buffers go
        for (Voice& v : _voices) alDeleteSources(1, &v.source);
        for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    void Prepare(const std::shared_ptr<const AudioClip>& clip) override {
        if (!clip || clip->Frames() == 0 || _buffers.count(clip.get())) return;
        // A clip made in memory is uploaded as it is; one from a file waits for the decoder.
        if (clip->HoldsSamples())
            Buffer(clip);
        else
            _decoder->Add(clip);
    }
    void FramePresented() override {
        if (ClipDecoder::Threaded())
            _decoder->StartThread();
        else
            _decoder->Step(kSamplesPerFrame);
        Collect();
    }
    [[nodiscard]] bool ClipsReady() const override {
        return _decoder->Pending() == 0 && !_decoder->HasDone();
    }

    VoiceId Play(const VoiceDesc& d, float gain) override {
        if (!d.clip || d.clip->Frames() == 0) return 0;
        // Comes before FreeVoice, so a failed upload does not cut off another sound.
        ALuint buffer = Buffer(d.clip);
        if (!buffer) return 0;
        Voice* v = FreeVoice();
        if (!v) return 0;
        // A new id for each sound: when the slot was taken from a running one-shot, the old id no
        // longer finds it.
        v->id = _next++;
        v->loop = d.loop;
        v->paused = false;
        ALuint s = v->source;
        // OpenAL rejects a new buffer on a source that is playing or paused.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(s, AL_LOOPING, d.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_PITCH, std::clamp(d.pitch, 0.05f, 8.0f));
        alSourcef(s, AL_GAIN, std::max(0.0f, gain));
        alSourcef(s, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(s, AL_MAX_DISTANCE, kMaxDistance);
        // A non-spatial voice sits at the listener, at the origin of listener-relative space with
        // no rolloff, so movement changes neither its level nor its pan.
        alSourcef(s, AL_ROLLOFF_FACTOR, d.spatial ? kRolloff : 0.0f);
        alSourcei(s, AL_SOURCE_RELATIVE, d.spatial ? AL_FALSE : AL_TRUE);
        Vec3 p = d.spatial ? ToAL(d.position) : Vec3{};
        alSource3f(s, AL_POSITION, p.x, p.y, p.z);
        alSourcePlay(s);
        return v->id;
    }

    void Stop(VoiceId id) override {
        if (Voice* v = Find(id)) {
            alSourceStop(v->source);
            alSourcei(v->source, AL_BUFFER, 0);
            v->id = 0;
        }
    }
    void SetPaused(VoiceId id, bool paused) override {
        Voice* v = Find(id);
        if (!v || v->paused == paused) return;
        v->paused = paused;
        if (paused)
            alSourcePause(v->source);
        else
            alSourcePlay(v->source);
    }
    void SetPitch(VoiceId id, float pitch) override {
        if (Voice* v = Find(id)) alSourcef(v->source, AL_PITCH, std::clamp(pitch, 0.05f, 8.0f));
    }
    void SetGain(VoiceId id, float gain) override {
        if (Voice* v = Find(id)) alSourcef(v->source, AL_GAIN, std::max(0.0f, gain));
    }
    void SetPosition(VoiceId id, Vec3 position) override {
        if (Voice* v = Find(id)) {
            Vec3 p = ToAL(position);
            alSource3f(v->source, AL_POSITION, p.x, p.y, p.z);
        }
    }
    [[nodiscard]] bool IsAlive(VoiceId id) const override {
        const Voice* v = Find(id);
        if (!v) return false;
        if (v->paused) return true;
        ALint state = AL_STOPPED;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_INITIAL;
    }
    void SetListener(Vec3 position, Vec3 forward) override {
        Vec3 p = ToAL(position), f = ToAL(forward);
        alListener3f(AL_POSITION, p.x, p.y, p.z);
        ALfloat orientation[6] = {f.x, f.y, f.z, 0, 1, 0};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    void Update() override {
        Collect();
        for (Voice& v : _voices) {
            if (v.id == 0 || v.paused) continue;
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                alSourcei(v.source, AL_BUFFER, 0);
                v.id = 0;
            }
        }
    }
    [[nodiscard]] bool Audible() const override { return true; }
    void PauseOutput(bool paused) override {
#ifdef ALC_SOFT_pause_device
        if (!alcIsExtensionPresent(_device, "ALC_SOFT_pause_device")) return;
        // Asked of this device each time, never kept for the process: an extension's entry points
        // may differ from one device to the next, and pausing is rare.
        auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(_device, "alcDevicePauseSOFT"));
        auto resume =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(_device, "alcDeviceResumeSOFT"));
        if (paused && pause) pause(_device);
        if (!paused && resume) resume(_device);
#else
        (void)paused;
#endif
    }

private:
    struct Voice {
        ALuint source = 0;
        VoiceId id = 0;  // 0: free
        bool loop = false;
        bool paused = false;
        // Value of _clock when the slot was last taken; the smallest marks the oldest voice.
        uint64_t started = 0;
    };
    struct Buffer_ {
        ALuint id = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the key's address valid
    };

    // OpenAL is right-handed (forward is -z); the engine looks down +z.
    static Vec3 ToAL(Vec3 v) {
        // Positions and the listener's direction both pass through here, so they stay consistent:
        // (1, 2, 3) becomes (1, 2, -3).
        return {v.x, v.y, -v.z};
    }

    // The clip's buffer, made now from its samples when the decoder has not yet given it.
    ALuint Buffer(const std::shared_ptr<const AudioClip>& clip) {
        auto it = _buffers.find(clip.get());
        if (it == _buffers.end()) {
            Collect();
            it = _buffers.find(clip.get());
        }
        if (it != _buffers.end()) return it->second.id;
        _decoder->Forget(clip.get());
        ALuint id = Upload(clip, clip->Samples());
        // The buffer is OpenAL's own copy: a clip that can read its samples again lets ours go.
        if (id) clip->ReleaseSamples();
        return id;
    }

    // Finished decodes become buffers; one the player got first (Buffer) is dropped.
    void Collect() {
        _decoder->TakeDone(_decoded);
        for (ClipDecoder::Done& d : _decoded)
            if (!_buffers.count(d.clip.get())) Upload(d.clip, d.samples);
        _decoded.clear();
    }

    ALuint Upload(const std::shared_ptr<const AudioClip>& clip, const std::vector<int16_t>& samples) {
        if (samples.empty()) return 0;
        ALuint id = 0;
        alGetError();
        alGenBuffers(1, &id);
        ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        _buffers[clip.get()] = {id, clip};
        return id;
    }

    // Tries a free slot, then a new source, then a running one-shot. Null means that every voice
    // is a loop, or that there is none and no source could be made. The pointer holds only until
    // _voices grows again.
    Voice* FreeVoice() {
        for (Voice& v : _voices)
            if (v.id == 0) return Stamp(v);
        if (static_cast<int>(_voices.size()) < _maxVoices) {
            Voice v;
            alGetError();
            alGenSources(1, &v.source);
            if (alGetError() == AL_NO_ERROR) {
                _voices.push_back(v);
                return Stamp(_voices.back());
            }
        }
        // All busy: the oldest one-shot gives way; loops are never cut.
        Voice* oldest = nullptr;
        for (Voice& v : _voices)
            if (!v.loop && (!oldest || v.started < oldest->started)) oldest = &v;
        // With one-shots stamped 5 and 9 and a loop stamped 2, the one stamped 5 is taken.
        if (oldest) alSourceStop(oldest->source);
        return oldest ? Stamp(*oldest) : nullptr;
    }
    Voice* Stamp(Voice& v) {
        v.started = ++_clock;
        return &v;
    }
    Voice* Find(VoiceId id) {
        // Free slots carry id 0, so without this test a lookup of 0 would return one of them.
        if (id == 0) return nullptr;
        for (Voice& v : _voices)
            if (v.id == id) return &v;
        return nullptr;
    }
    [[nodiscard]] const Voice* Find(VoiceId id) const {
        return const_cast<OpenALBackend*>(this)->Find(id);
    }

    ALCdevice* _device;
    ALCcontext* _context;
    int _maxVoices;
    std::vector<Voice> _voices;
    std::unordered_map<const AudioClip*, Buffer_> _buffers;
    std::unique_ptr<ClipDecoder> _decoder = std::make_unique<ClipDecoder>();
    std::vector<ClipDecoder::Done> _decoded;  // reused by Collect
    VoiceId _next = 1;
    uint64_t _clock = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAL(const OpenALOptions& options, std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device";
        return nullptr;
    }
    std::vector<ALCint> attributes;
#ifdef ALC_OUTPUT_LIMITER_SOFT
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter")) {
        attributes.push_back(ALC_OUTPUT_LIMITER_SOFT);
        attributes.push_back(options.limiter ? ALC_TRUE : ALC_FALSE);
    }
#endif
    // The attribute list is key and value pairs closed by a zero.
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        // Nothing owns these handles yet, so each failure path releases them itself.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio device refused a context";
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(device, context, options.maxVoices);
}

}  // namespace engine
