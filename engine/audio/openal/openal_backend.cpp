// The OpenAL Soft output: one device and context per audio system, a fixed set of sources made at start
// (one per engine channel) and one buffer per clip. Nothing is allocated while playing a clip a channel has
// played before.
#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/io/log.h"

namespace qr {

namespace {

// Sound libraries under OpenAL (ALSA above all) print their own errors when there is no sound card;
// while the device opens, stderr goes nowhere so that the audio system's one log line is all one sees.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) close(devNull);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

class OpenAlBackend final : public AudioBackend {
  public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
        : device_(device), context_(context), sources_(std::move(sources)), attached_(sources_.size(), 0) {
        for (ALuint source : sources_) {
            // Flat 2D sound: every source sits on the listener.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        }
    }

    ~OpenAlBackend() override {
        alcMakeContextCurrent(context_);
        for (ALuint source : sources_) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* Name() const override { return "OpenAL"; }
    bool Audible() const override { return true; }

    AudioBufferId CreateBuffer(const AudioClip& clip) override {
        if (clip.sampleCount() == 0) return 0;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto samples = clip.samples();
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                     clip.frequency());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            Log::Warning("Audio: could not load clip \"", clip.name(), "\" (OpenAL error ", error, ")");
            if (buffer) alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_.push_back(buffer);
        return buffer;
    }

    void DestroyBuffer(AudioBufferId buffer) override {
        if (buffer == 0) return;
        auto found = std::find(buffers_.begin(), buffers_.end(), buffer);
        if (found == buffers_.end()) return;
        // A buffer still attached to a source cannot be deleted.
        for (ALuint source : sources_) {
            ALint attached = 0;
            alGetSourcei(source, AL_BUFFER, &attached);
            if (static_cast<ALuint>(attached) == buffer) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
        }
        for (ALuint& held : attached_)
            if (held == buffer) held = 0;
        ALuint id = buffer;
        alDeleteBuffers(1, &id);
        buffers_.erase(found);
    }

    void Play(int channel, AudioBufferId buffer, const ChannelParams& params, float offsetSeconds) override {
        ALuint source = Source(channel);
        if (!source) return;
        alSourceStop(source);
        // Attaching a buffer makes OpenAL allocate a queue entry: a source that holds this one keeps it
        // (stopped, it plays again from the offset set below).
        ALuint& held = attached_[static_cast<std::size_t>(channel)];
        if (held != buffer) {
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            held = buffer;
        }
        if (buffer == 0) return;
        Apply(source, params);
        alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, offsetSeconds));
        alSourcePlay(source);
    }

    void SetParams(int channel, const ChannelParams& params) override {
        if (ALuint source = Source(channel)) Apply(source, params);
    }
    void Stop(int channel) override {
        if (ALuint source = Source(channel)) alSourceStop(source);
    }
    void Pause(int channel) override {
        if (ALuint source = Source(channel)) alSourcePause(source);
    }
    void Resume(int channel) override {
        ALuint source = Source(channel);
        if (!source) return;
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(source);
    }
    void Seek(int channel, float offsetSeconds) override {
        if (ALuint source = Source(channel)) alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, offsetSeconds));
    }

  private:
    ALuint Source(int channel) const {
        return channel >= 0 && channel < static_cast<int>(sources_.size()) ? sources_[channel] : 0;
    }
    static void Apply(ALuint source, const ChannelParams& params) {
        alSourcef(source, AL_GAIN, std::clamp(params.volume, 0.0f, 1.0f));
        alSourcef(source, AL_PITCH, std::max(params.pitch, 0.01f));
        alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<ALuint> sources_;
    std::vector<ALuint> buffers_;
    std::vector<ALuint> attached_;  // the buffer each source holds, by channel
};

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlBackend(int channels, std::string& whyNot) {
    // OpenAL Soft writes its own warnings to stderr; the audio system logs the one line that matters.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = nullptr;
    {
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        whyNot = "no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        whyNot = "no OpenAL context";
        return nullptr;
    }
    // Sources one at a time: a device may offer fewer than asked, and the channels past them stay silent.
    std::vector<ALuint> sources;
    sources.reserve(static_cast<std::size_t>(std::max(channels, 0)));
    alGetError();
    for (int i = 0; i < channels; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        sources.push_back(source);
    }
    if (sources.empty()) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        whyNot = "no OpenAL sources";
        return nullptr;
    }
    if (static_cast<int>(sources.size()) < channels)
        Log::Warning("Audio: the device gives ", sources.size(), " of ", channels,
                     " voices; the rest are silent");
    return std::make_unique<OpenAlBackend>(device, context, std::move(sources));
}

}  // namespace qr
