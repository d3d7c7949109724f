// AudioSource: a component that plays clips through the world's AudioSystem: one main sound (Play, with
// loop, pause and seek) plus any number of overlapping one-shots. Volume, pitch, loop and mute may be
// changed while it plays; the change is heard from the next frame.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"

namespace qr {

class AudioSource : public Component {
  public:
    AudioClipHandle clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; clamped to 0.01..16 when played
    bool loop = false;
    bool mute = false;        // keeps time, makes no sound
    bool playOnAwake = true;  // plays `clip` (if any) each time the source becomes active

    // Plays `clip` from the start (restarting it if it plays).
    void Play();
    // Stops the main sound and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` over whatever the source plays, at volume × volumeScale and the source's pitch.
    void PlayOneShot(const AudioClipHandle& oneShot, float volumeScale = 1);

    // The main sound plays and is not paused, or a one-shot of this source still sounds.
    bool isPlaying() const;
    // Seconds into the main sound's clip (named so as not to hide Component::time, the world clock).
    float playbackTime() const;
    void SetPlaybackTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    AudioSystem* System() const;

    AudioVoiceId main_;
};

// The voice rule of the game's sound-effect list: the first voice that is not playing; when all are
// playing, the first voice (its sound is cut off). Missing voices count as playing. Nothing for an empty
// list.
std::optional<std::size_t> FirstFreeVoice(std::span<const Ref<AudioSource>> voices);

// Plays `clip` on the voice FirstFreeVoice picks, at `pitch`; returns that voice's index.
std::optional<std::size_t> PlayOnFreeVoice(std::span<const Ref<AudioSource>> voices,
                                           const AudioClipHandle& clip, float pitch = 1);

}  // namespace qr
