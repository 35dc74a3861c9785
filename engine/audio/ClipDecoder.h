// Decodes file clips' samples behind the first frame, for an output that keeps its own copy of each
// clip (OpenAL's buffers): clips are queued as they are found, and decoded either by a thread of
// the decoder's own or a slice at a time by whoever calls Step (a single-threaded build, once a
// frame). The owner collects finished clips with TakeDone and uploads them on its own thread.
//
// A clip the owner needs before the decoder reaches it is the owner's to decode at once (Forget
// takes it out of the queue); a result that arrives for a clip the owner already has is dropped
// by the owner. Add, Forget, TakeDone and Pending belong to the owner's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define SNOUT_AUDIO_THREADS 1
#include <thread>
#endif

namespace engine {

class ClipDecoder {
public:
    struct Done {
        std::shared_ptr<const AudioClip> clip;
        std::vector<int16_t> samples;  // empty when the file no longer held the clip
    };

    ClipDecoder() = default;
    ~ClipDecoder();  // stops and joins the thread; a clip half decoded is dropped
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Queues a clip read from a file (one that holds its samples, or has none, is not queued).
    void Add(const std::shared_ptr<const AudioClip>& clip);
    // Takes a clip out of the queue; one being decoded right now still finishes into TakeDone.
    void Forget(const AudioClip* clip);

    // Decodes up to `maxSamples` samples of the queue on the caller's thread, clip after clip;
    // how many it did. Never call it while the thread runs.
    size_t Step(size_t maxSamples);
    // Whether this build can decode on a thread of its own.
    [[nodiscard]] static bool Threaded();
    // Starts the thread that decodes the whole queue, and every clip added later (no-op when it runs
    // or the build has no threads).
    void StartThread();

    // Clips finished since the last call, in the order they finished; `out` is emptied first.
    void TakeDone(std::vector<Done>& out);
    // Finished clips wait for TakeDone.
    [[nodiscard]] bool HasDone() const;
    // Clips queued or being decoded.
    [[nodiscard]] size_t Pending() const;

private:
    struct Job {
        std::shared_ptr<const AudioClip> clip;
        ClipReader reader;
    };
    // Decodes at most `maxSamples` of the front job outside the lock.
    size_t StepLocked(std::unique_lock<std::mutex>& lock, size_t maxSamples);
    void Work();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    std::unique_ptr<Job> _current;  // the job being decoded, out of the queue
    std::vector<Done> _done;
    bool _stop = false;
#ifdef SNOUT_AUDIO_THREADS
    std::thread _thread;
#endif
};

}  // namespace engine
