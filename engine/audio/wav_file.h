// Writes a clip as a 16-bit mono PCM WAV file (tools and listening checks; the game never writes sound).
#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace qr {

// False with the reason in `error` when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip, std::string& error);

}  // namespace qr
