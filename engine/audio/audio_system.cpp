/*
 * Times and mixes sounds over a fixed set of channels, with a backend mirroring each change. Start
 * takes a channel, fills it in and tells the backend to play; BeginFrame then refreshes its
 * parameters, advances its clock and loops or releases it. A channel's serial ties this together:
 * 0 marks it free, and any other value gives its start order and must match the caller's voice id.
 * Owned channels read volume, pitch and loop from their source, so changes there need no call.
 * Buffers are made once per clip and kept until the system is destroyed.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/audio/null_backend.h"
#include "engine/io/log.h"

namespace qr {

namespace {

// A minimum above zero keeps an unpaused sound's clock moving forward, so it still reaches its
// end.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 16.0f;

AudioBackendChoice gBackendChoice = AudioBackendChoice::automatic;
// Once no device opened, later systems in this process go silent at once and say nothing more.
bool gOpenAlFailed = false;

// A choice set in code wins over the environment variable; an unknown value there counts as
// automatic.
AudioBackendChoice EffectiveChoice() {
    if (gBackendChoice != AudioBackendChoice::automatic) return gBackendChoice;
    const char* env = std::getenv("QUILLRUN_AUDIO");
    if (!env) return AudioBackendChoice::automatic;
    const std::string_view value(env);
    if (value == "null" || value == "off" || value == "none") return AudioBackendChoice::null;
    if (value == "openal") return AudioBackendChoice::openAl;
    return AudioBackendChoice::automatic;
}

// An explicit openAl choice tries the device again even after an earlier failure, while automatic
// goes straight to the null backend. Either way a usable backend is returned, and the warning is
// logged once per process.
std::unique_ptr<AudioBackend> MakeBackend() {
    const AudioBackendChoice choice = EffectiveChoice();
    if (choice == AudioBackendChoice::null || (choice == AudioBackendChoice::automatic && gOpenAlFailed))
        return std::make_unique<NullAudioBackend>();
    std::string whyNot;
    if (auto backend = CreateOpenAlBackend(AudioSystem::kChannelCount, whyNot)) return backend;
    if (!gOpenAlFailed) Log::Warning("Audio: ", whyNot, "; the game runs silent (sounds are still timed)");
    gOpenAlFailed = true;
    return std::make_unique<NullAudioBackend>();
}

float ClampPitch(float pitch) {
    // NaN would pass through std::clamp and then spoil the channel's position for good, so it is
    // replaced with normal speed.
    if (!(pitch == pitch)) return 1;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

float Clamp01(float value) {
    if (!(value == value)) return 0;
    return std::clamp(value, 0.0f, 1.0f);
}

bool SameParams(const ChannelParams& a, const ChannelParams& b) {
    return a.volume == b.volume && a.pitch == b.pitch && a.loop == b.loop;
}

}  // namespace

void AudioSystem::SetBackendChoice(AudioBackendChoice choice) {
    gBackendChoice = choice;
}
AudioBackendChoice AudioSystem::BackendChoice() {
    return gBackendChoice;
}

AudioSystem::AudioSystem(World& world) : world_(world), backend_(MakeBackend()), channels_(kChannelCount) {
    buffers_.reserve(64);
}

// Channels are stopped before the buffers go, so no buffer is destroyed while a channel still
// plays it.
AudioSystem::~AudioSystem() {
    for (int i = 0; i < kChannelCount; ++i)
        backend_->Stop(i);
    for (auto& [clip, entry] : buffers_)
        backend_->DestroyBuffer(entry.second);
}

void AudioSystem::Preload(const AudioClipHandle& clip) {
    if (clip) BufferFor(clip);
}

// Whatever id the backend returns is cached, 0 included, so CreateBuffer runs once per clip for
// the life of this system.
AudioBufferId AudioSystem::BufferFor(const AudioClipHandle& clip) {
    auto found = buffers_.find(clip.get());
    if (found != buffers_.end()) return found->second.second;
    const AudioBufferId buffer = backend_->CreateBuffer(*clip);
    // The handle is kept so the pointer key can never be reused by another clip.
    buffers_.emplace(clip.get(), std::make_pair(clip, buffer));
    return buffer;
}

AudioVoiceId AudioSystem::PlayOneShot(const AudioClipHandle& clip, float volume, float pitch) {
    // Volume and pitch are limited here because ParamsOf uses an ownerless channel's stored values
    // as they are.
    return Start(clip, nullptr, false, Clamp01(volume), ClampPitch(pitch), 0);
}

// Returns a free channel, or one released for the purpose, or -1 when every channel loops. The
// channel stays free until Start gives it a serial, so nothing else may take one in between.
int AudioSystem::TakeChannel(const AudioClip* clip) {
    // A free channel that played this clip last, else one never used, else any free one: the output then
    // mostly finds the clip's buffer already attached (attaching one allocates in OpenAL).
    int unused = -1, anyFree = -1;
    for (int i = 0; i < kChannelCount; ++i) {
        const Channel& channel = channels_[i];
        if (channel.serial != 0) continue;
        if (channel.lastClip == clip) return i;
        if (unused < 0 && channel.lastClip == nullptr) unused = i;
        if (anyFree < 0) anyFree = i;
    }
    if (unused >= 0) return unused;
    if (anyFree >= 0) return anyFree;
    int oldest = -1;
    for (int i = 0; i < kChannelCount; ++i) {
        const Channel& channel = channels_[i];
        // Looping is read from the source as it is now, not from the last applied parameters, so a
        // loop flag changed this frame already counts. A channel whose source is gone reads as not
        // looping and can be taken.
        if (ParamsOf(channel, static_cast<const AudioSource*>(ObjectRegistry::Resolve(channel.owner))).loop)
            continue;
        // Lower serials started earlier: among a looping 12, a 15 and a 13, the sound with 13
        // gives way. Paused sounds are not spared.
        if (oldest < 0 || channel.serial < channels_[oldest].serial) oldest = i;
    }
    if (oldest >= 0) {
        ++stolenCount_;
        Release(oldest, true);
    }
    return oldest;
}

AudioVoiceId AudioSystem::Start(const AudioClipHandle& clip, AudioSource* owner, bool sourceMain,
                                float volumeScale, float pitch, double offset) {
    if (!clip) return {};
    const int index = TakeChannel(clip.get());
    if (index < 0) {
        ++droppedCount_;
        Log::Debug("Audio: every channel loops; \"", clip->name(), "\" is not played");
        return {};
    }
    Channel& channel = channels_[index];
    channel.clip = clip;
    channel.lastClip = clip.get();
    // The id is stored rather than the pointer, so BeginFrame can notice that the source has gone.
    channel.owner = owner ? owner->Id() : ObjectId{};
    channel.sourceMain = sourceMain;
    channel.paused = false;
    channel.position = std::clamp(offset, 0.0, static_cast<double>(clip->length()));
    channel.volumeScale = volumeScale;
    channel.pitch = pitch;
    // Serials count up and are not reused, so an id from the channel's previous sound cannot match
    // the new one.
    channel.serial = nextSerial_++;
    // Needs the fields above already set. Keeping the result in applied spares the next frame a
    // SetParams call if nothing has changed.
    channel.applied = ParamsOf(channel, owner);
    ++startedCount_;
    backend_->Play(index, BufferFor(clip), channel.applied, static_cast<float>(channel.position));
    return {index, channel.serial};
}

// Source volume 0.5, one-shot scale 0.5 and master 0.5 give 0.125. Mute zeroes the volume but
// leaves pitch alone, so a muted sound keeps its time.
ChannelParams AudioSystem::ParamsOf(const Channel& channel, const AudioSource* owner) const {
    ChannelParams params;
    if (owner) {
        params.volume = owner->mute ? 0 : Clamp01(owner->volume) * channel.volumeScale;
        params.pitch = ClampPitch(owner->pitch);
        // One-shots never loop, even when their source does; otherwise nothing would end them
        // short of a stop.
        params.loop = channel.sourceMain && owner->loop;
    } else {
        params.volume = channel.volumeScale;
        params.pitch = channel.pitch;
    }
    params.volume *= masterVolume_;
    return params;
}

// Zeroing the serial frees the channel and invalidates the ids handed out for it. lastClip is left
// in place because TakeChannel uses it to match the clip again.
void AudioSystem::Release(int index, bool stopOutput) {
    Channel& channel = channels_[index];
    // A sound that simply ran out is left to end on its own in the output, so its tail is not cut.
    if (stopOutput) backend_->Stop(index);
    channel.clip.reset();
    channel.owner = {};
    channel.serial = 0;
    channel.paused = false;
}

// The range check covers a default id, whose channel is -1. The serial check rejects ids whose
// sound has ended or lost its channel, so holders may keep them as long as they like.
const AudioSystem::Channel* AudioSystem::Find(AudioVoiceId voice) const {
    if (voice.channel < 0 || voice.channel >= kChannelCount || voice.serial == 0) return nullptr;
    const Channel& channel = channels_[voice.channel];
    return channel.serial == voice.serial ? &channel : nullptr;
}

bool AudioSystem::IsPlaying(AudioVoiceId voice) const {
    const Channel* channel = Find(voice);
    return channel && !channel->paused;
}

void AudioSystem::Stop(AudioVoiceId voice) {
    if (Find(voice)) Release(voice.channel, true);
}

void AudioSystem::StopAll() {
    for (int i = 0; i < kChannelCount; ++i)
        if (channels_[i].serial != 0) Release(i, true);
}

void AudioSystem::SetMasterVolume(float volume) {
    // Sounds already playing pick this up in the next BeginFrame, when their parameters are
    // compared with those last applied.
    masterVolume_ = Clamp01(volume);
}

int AudioSystem::BusyChannelCount() const {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(),
                                          [](const Channel& channel) { return channel.serial != 0; }));
}

void AudioSystem::StopOwnedBy(const AudioSource* owner, bool includeMain) {
    for (int i = 0; i < kChannelCount; ++i) {
        const Channel& channel = channels_[i];
        if (channel.serial != 0 && channel.owner == owner->Id() && (includeMain || !channel.sourceMain))
            Release(i, true);
    }
}

bool AudioSystem::AnyOwnedBy(const AudioSource* owner) const {
    // Paused channels are passed over, so a source with a paused main sound counts as playing only
    // through its one-shots.
    for (const Channel& channel : channels_)
        if (channel.serial != 0 && !channel.paused && channel.owner == owner->Id()) return true;
    return false;
}

void AudioSystem::BeginFrame() {
    const double dt = world_.time().unscaledDeltaTime();
    for (int i = 0; i < kChannelCount; ++i) {
        Channel& channel = channels_[i];
        if (channel.serial == 0) continue;
        const AudioSource* owner = nullptr;
        if (!channel.owner.IsNull()) {
            owner = static_cast<const AudioSource*>(ObjectRegistry::Resolve(channel.owner));
            if (!owner) {  // the source went without stopping (its memory is gone)
                Release(i, true);
                continue;
            }
        }
        // Done before the pause check, so a paused channel also receives changes and resumes with
        // current settings.
        const ChannelParams params = ParamsOf(channel, owner);
        if (!SameParams(params, channel.applied)) {
            channel.applied = params;
            backend_->SetParams(i, params);
        }
        if (channel.paused) continue;
        const double length = channel.clip->length();
        channel.position += dt * params.pitch;
        // The epsilon lets a sound that is a rounding error short of its end finish now instead of
        // a frame later.
        if (channel.position + kTimeEpsilon < length) continue;
        // A zero-length clip is released even when it loops, since fmod by zero gives NaN.
        if (params.loop && length > 0) {
            // The overshoot carries into the next round, so loops do not drift: 2.05 seconds into
            // a 2-second clip becomes 0.05. No Seek is sent, as the backend was given the loop
            // flag.
            channel.position = std::fmod(channel.position, length);
            // A remainder within the epsilon of the full length is really the start of the next
            // round; left alone, it would count as another end next frame.
            if (channel.position + kTimeEpsilon >= length) channel.position = 0;
        } else {
            Release(i, false);
        }
    }
}

}  // namespace qr
