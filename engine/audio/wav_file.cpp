/*
 * Writes a 44-byte header and then the samples, all through Put16 and Put32, which put the low
 * byte first whatever the machine's own byte order. Opening empties an existing file, even if a
 * later write fails.
 */
#include "engine/audio/wav_file.h"

#include <cstdint>
#include <fstream>

namespace qr {

namespace {

void Put16(std::ofstream& out, std::uint16_t value) {
    // 0x1234 goes out as 34 12, the order WAV requires.
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xffff));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + path.string() + " for writing";
        return false;
    }
    const auto samples = clip.samples();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    out.write("RIFF", 4);
    // The size counts what follows these first 8 bytes: 36 of header plus the data. 22050 samples
    // give 44100 + 36 = 44136.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);  // format chunk size
    Put16(out, 1);   // PCM
    Put16(out, 1);   // mono
    Put32(out, rate);
    Put32(out, rate * 2);  // bytes per second
    Put16(out, 2);         // bytes per frame
    Put16(out, 16);        // bits per sample
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t sample : samples)
        Put16(out, static_cast<std::uint16_t>(sample));
    // A failed stream stays failed, so one check covers every write above, once the flush has
    // pushed out what was still buffered.
    out.flush();
    if (!out) {
        error = "writing " + path.string() + " failed";
        return false;
    }
    return true;
}

}  // namespace qr
