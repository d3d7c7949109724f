// A small synthesiser for making the game's sounds in code: oscillators, ADSR envelopes, pitch sweeps,
// vibrato and tremolo, one-pole filters, mixing into a buffer, and a step sequencer for short music loops.
// Everything is deterministic (noise comes from a seeded generator), so a sound is the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qr::synth {

constexpr int kDefaultSampleRate = 22050;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack, decay and release in seconds; sustain is a level 0..1 held until the note is released.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.05f;
    float sustain = 0.6f;
    float release = 0.05f;
    // Level at `t` seconds after note-on, for a note released at `held` seconds.
    float Level(float t, float held) const;
};

// One note: an oscillator through an envelope and optional filters. Frequencies in Hz.
struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440;
    float frequencyEnd = 0;  // > 0: exponential sweep from `frequency` to this over `duration`
    float duration = 0.2f;   // held time; the release follows
    Envelope envelope;
    float gain = 1;
    float duty = 0.5f;       // square: fraction of the cycle that is high
    float vibratoHz = 0;     // frequency wobble
    float vibratoDepth = 0;  // fraction of the frequency (0.02 = ±2 %)
    float tremoloHz = 0;     // loudness wobble
    float tremoloDepth = 0;  // 0..1
    float lowPassHz = 0;     // > 0: two-pole low-pass cutoff
    float lowPassEndHz = 0;  // > 0: the cutoff sweeps to this over the held time
    float highPassHz = 0;    // > 0: one-pole high-pass cutoff
    std::uint32_t seed = 1;  // noise

    float TotalLength() const { return duration + envelope.release; }
};

// A mono float buffer being built.
class Sound {
  public:
    explicit Sound(float seconds, int sampleRate = kDefaultSampleRate);

    int sampleRate() const { return sampleRate_; }
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

    // Mixes `tone` in, starting at `at` seconds. With `wrap` the part past the end continues at the start
    // (music loops: a note's tail crosses the loop point without a click).
    void Add(const Tone& tone, float at, bool wrap = false);
    void Gain(float factor);
    // Scales so the largest sample is `peak` (nothing for silence).
    void Normalize(float peak = 0.89f);
    // Short linear fades at both ends so a one-shot starts and stops without a click.
    void FadeEdges(float fadeInSeconds = 0.002f, float fadeOutSeconds = 0.01f);
    float Peak() const;
    float Rms() const;

    AudioClipHandle ToClip(std::string name) const;

  private:
    std::vector<float> samples_;
    int sampleRate_;
};

float MidiToHz(float note);

// A step sequencer: tracks of notes on a grid of steps, rendered as a seamless loop.
constexpr int kRest = -1;  // no note on this step
constexpr int kHold = -2;  // the previous note goes on through this step

struct Track {
    Tone instrument;          // frequency comes from the note unless fixedPitch
    std::vector<int> notes;   // MIDI notes (60 = middle C), kRest or kHold, one per step; repeats if short
    float gate = 0.85f;       // how much of its steps a note is held
    bool fixedPitch = false;  // drums: any note plays the instrument's own frequency
    float swing = 0;          // delays every second step by this fraction of a step
};

struct Sequence {
    float bpm = 120;
    int stepsPerBeat = 4;
    int steps = 64;  // loop length in steps
    std::vector<Track> tracks;

    float StepSeconds() const { return 60.0f / (bpm * static_cast<float>(stepsPerBeat)); }
    float LengthSeconds() const { return StepSeconds() * static_cast<float>(steps); }
};

Sound Render(const Sequence& sequence, int sampleRate = kDefaultSampleRate);

}  // namespace qr::synth
