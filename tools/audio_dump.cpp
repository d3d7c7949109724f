// audio_dump DIR: builds every game sound as the game does at start-up and writes each as DIR/<name>.wav,
// printing its length and peak and how long the whole build took, to listen to and check the clips.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/audio/wav_file.h"
#include "scenes/audio_clips.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_dump DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        std::fprintf(stderr, "audio_dump: cannot make %s: %s\n", dir.string().c_str(),
                     created.message().c_str());
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    const auto clips = qr::BuildGameAudioClips();
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    int failures = 0;
    for (const auto& clip : clips) {
        std::string error;
        if (!qr::WriteWav(dir / (clip->name() + ".wav"), *clip, error)) {
            std::fprintf(stderr, "audio_dump: %s\n", error.c_str());
            ++failures;
            continue;
        }
        std::printf("%-18s %6.3f s  peak %.2f\n", clip->name().c_str(), clip->length(), clip->Peak());
    }
    std::printf("%zu clips built in %.1f ms\n", clips.size(), milliseconds);
    return failures == 0 ? 0 : 1;
}
