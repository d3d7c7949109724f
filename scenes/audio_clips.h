// The game's sounds, made in code at start-up: the sound clips of the shared state record (named after
// their fields, such as "audioButton" and the two music loops "audioBackgrond" and "audioRoadBonus"), the
// pickup effects' sounds ("EatCoin" is the one played as a coin), the train horn, the race result sounds
// and one voice per character ("HeroVoice001" to "HeroVoice007").
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qr {

// Every clip, peak-normalised, mono 22050 Hz. Takes some tens of milliseconds in a release build.
std::vector<AudioClipHandle> BuildGameAudioClips();

// The clip with this name, or null.
AudioClipHandle FindAudioClip(const std::vector<AudioClipHandle>& clips, std::string_view name);

}  // namespace qr
