/*
 * Forwards a component's play, pause and seek requests to the world's AudioSystem, which holds all
 * playback state in its channels. The source keeps just main_, the id of its main sound; one-shots
 * are found again by their owner's id. An id whose sound has ended no longer resolves, so the
 * methods look it up before touching a channel. Disabling or destroying the source stops
 * everything it owns.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/world.h"

namespace qr {

AudioSystem* AudioSource::System() const {
    return gameObject() ? &world().System<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
    AudioSystem* system = System();
    if (!system) return;
    // Stops the main sound alone, so one-shots of this source ring on. This happens before the
    // clip and active checks, so a refused Play still ends the old sound.
    system->Stop(main_);
    main_ = {};
    if (!clip || !isActiveAndEnabled()) return;
    main_ = system->Start(clip, this, true, 1, 1, 0);
}

void AudioSource::Stop() {
    if (!gameObject()) return;
    // At shutdown the system may already be gone; never make one just to stop.
    if (AudioSystem* system = world().FindSystem<AudioSystem>()) system->StopOwnedBy(this, true);
    main_ = {};
}

// Holds the main sound only; BeginFrame skips a paused channel's clock, so its position stays put
// until UnPause.
void AudioSource::Pause() {
    AudioSystem* system = gameObject() ? world().FindSystem<AudioSystem>() : nullptr;
    if (!system) return;
    if (system->Find(main_) && !system->channels_[main_.channel].paused) {
        system->channels_[main_.channel].paused = true;
        system->backend_->Pause(main_.channel);
    }
}

void AudioSource::UnPause() {
    AudioSystem* system = gameObject() ? world().FindSystem<AudioSystem>() : nullptr;
    if (!system) return;
    if (system->Find(main_) && system->channels_[main_.channel].paused) {
        system->channels_[main_.channel].paused = false;
        system->backend_->Resume(main_.channel);
    }
}

void AudioSource::PlayOneShot(const AudioClipHandle& oneShot, float volumeScale) {
    AudioSystem* system = System();
    if (!system || !oneShot || !isActiveAndEnabled()) return;
    if (!(volumeScale == volumeScale)) volumeScale = 0;
    // The pitch argument has no effect here, since ParamsOf reads an owned channel's pitch from
    // the source.
    system->Start(oneShot, this, false, std::max(volumeScale, 0.0f), 1, 0);
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = gameObject() ? world().FindSystem<AudioSystem>() : nullptr;
    return system && system->AnyOwnedBy(this);
}

float AudioSource::playbackTime() const {
    AudioSystem* system = gameObject() ? world().FindSystem<AudioSystem>() : nullptr;
    if (!system) return 0;
    const auto* channel = system->Find(main_);
    return channel ? static_cast<float>(channel->position) : 0;
}

void AudioSource::SetPlaybackTime(float seconds) {
    AudioSystem* system = gameObject() ? world().FindSystem<AudioSystem>() : nullptr;
    if (!system || !system->Find(main_)) return;
    auto& channel = system->channels_[main_.channel];
    const double length = channel.clip->length();
    // NaN seeks to the start, and other values are held within the clip: 7 in a 5-second clip
    // becomes 5, which the next unpaused frame ends or wraps.
    channel.position = std::clamp(seconds == seconds ? static_cast<double>(seconds) : 0.0, 0.0, length);
    system->backend_->Seek(main_.channel, static_cast<float>(channel.position));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

// With voices playing, missing and idle, the result is 2. A voice whose main sound is paused and
// that has no sounding one-shot counts as free.
std::optional<std::size_t> FirstFreeVoice(std::span<const Ref<AudioSource>> voices) {
    if (voices.empty()) return std::nullopt;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const AudioSource* voice = voices[i].Get();
        if (voice && !voice->isPlaying()) return i;
    }
    return 0;
}

std::optional<std::size_t> PlayOnFreeVoice(std::span<const Ref<AudioSource>> voices,
                                           const AudioClipHandle& clip, float pitch) {
    const auto index = FirstFreeVoice(voices);
    if (!index) return std::nullopt;
    AudioSource* voice = voices[*index].Get();
    // Index 0 is also the fallback when no voice is free, so the reference there may be empty.
    if (!voice) return std::nullopt;
    voice->clip = clip;
    voice->pitch = pitch;
    // Clip and pitch must be set first, because Play reads both from the source as it starts.
    voice->Play();
    return index;
}

}  // namespace qr
