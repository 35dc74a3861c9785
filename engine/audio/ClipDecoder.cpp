#include "engine/audio/ClipDecoder.h"

#include <algorithm>

namespace engine {
namespace {
// A slice the thread decodes between looks at the queue: small enough that Forget and a stop take
// effect quickly, large enough that the lock costs nothing.
constexpr size_t kThreadSlice = 1 << 16;
}  // namespace

ClipDecoder::~ClipDecoder() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
#ifdef SNOUT_AUDIO_THREADS
    if (_thread.joinable()) _thread.join();
#endif
}

void ClipDecoder::Add(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->HoldsSamples() || clip->Frames() == 0) return;
    ClipReader reader(*clip);  // on the owner's thread: the clip is read here and never again
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back({clip, std::move(reader)});
    }
    _wake.notify_one();
}

void ClipDecoder::Forget(const AudioClip* clip) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::erase_if(_queue, [&](const Job& j) { return j.clip.get() == clip; });
}

size_t ClipDecoder::StepLocked(std::unique_lock<std::mutex>& lock, size_t maxSamples) {
    if (!_current) {
        if (_queue.empty()) return 0;
        _current = std::make_unique<Job>(std::move(_queue.front()));
        _queue.pop_front();
    }
    Job& job = *_current;
    lock.unlock();
    const size_t did = job.reader.Read(maxSamples);
    lock.lock();
    if (job.reader.Done()) {
        _done.push_back({std::move(job.clip), job.reader.Take()});
        _current.reset();
    }
    return did;
}

size_t ClipDecoder::Step(size_t maxSamples) {
    std::unique_lock<std::mutex> lock(_mutex);
    size_t did = 0;
    while (did < maxSamples && (_current || !_queue.empty())) {
        // A clip with nothing left to read (its file gone) still counts a little, so a queue of
        // failures cannot hold one call forever.
        did += std::max<size_t>(1, StepLocked(lock, maxSamples - did));
    }
    return did;
}

bool ClipDecoder::Threaded() {
#ifdef SNOUT_AUDIO_THREADS
    return true;
#else
    return false;
#endif
}

void ClipDecoder::StartThread() {
#ifdef SNOUT_AUDIO_THREADS
    if (_thread.joinable()) return;
    _thread = std::thread([this] { Work(); });
#endif
}

void ClipDecoder::Work() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stop) {
        if (!_current && _queue.empty()) {
            _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
            continue;
        }
        StepLocked(lock, kThreadSlice);
    }
}

void ClipDecoder::TakeDone(std::vector<Done>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(_mutex);
    out.swap(_done);
}

bool ClipDecoder::HasDone() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return !_done.empty();
}

size_t ClipDecoder::Pending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.size() + (_current ? 1 : 0);
}

}  // namespace engine
