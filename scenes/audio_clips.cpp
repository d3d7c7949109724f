/*
 * Synthesizes the game's sound effects and two music loops from numbers instead of loading
 * recordings. Small helpers describe single tones; each effect layers such tones at chosen start
 * times in a Sound, and Finish then fades, levels and names the result. Music takes another path:
 * step patterns become the tracks of a sequence, which is rendered as a whole and levelled without
 * edge fades. BuildGameAudioClips runs every builder in turn, and FindAudioClip searches the list
 * by name, so the name strings tie a clip to its users. The builders share no changing state, so
 * their order matters only for positions in the list.
 */
#include "scenes/audio_clips.h"

#include <string>

#include "engine/audio/synth.h"

namespace qr {

namespace {

using synth::Envelope;
using synth::kHold;
using synth::kRest;
using synth::Sound;
using synth::Tone;
using synth::Wave;

// Used only by Noise as the rate of new random values, which has to equal the rendering rate to
// give one value per sample.
constexpr int kRate = synth::kDefaultSampleRate;

// Fades before levelling, so the final level is set from the samples that are left. Because every
// effect is rescaled here, the gains inside a builder only set the balance between its layers, not
// how loud the clip ends up.
AudioClipHandle Finish(Sound& sound, std::string name) {
    sound.FadeEdges(0.002f, 0.015f);
    sound.Normalize(0.89f);
    return sound.ToClip(std::move(name));
}

// A struck note that rings down: attack, then decay to silence.
Tone Pluck(Wave wave, float frequency, float ring, float gain = 1) {
    // `ring` is both the tone's length and its decay time, so a longer note also fades more slowly
    // instead of being cut off.
    Tone tone;
    tone.wave = wave;
    tone.frequency = frequency;
    tone.duration = ring;
    tone.envelope = Envelope{0.002f, ring, 0.0f, 0.02f};
    tone.gain = gain;
    return tone;
}

// Noise shaped by filters: whooshes, crashes, drums.
Tone Noise(float duration, float lowPass, float highPass, float gain = 1, std::uint32_t seed = 1) {
    Tone tone;
    tone.wave = Wave::Noise;
    tone.frequency = kRate;  // a new value every sample: white noise before the filters
    tone.duration = duration;
    tone.lowPassHz = lowPass;
    tone.highPassHz = highPass;
    tone.gain = gain;
    // Layers of one clip take different seeds, such as 11 and 12 in ColliderDie, so that they are
    // not built on the same random sequence.
    tone.seed = seed;
    return tone;
}

// A glide between two frequencies in Hz. Its envelope scales with the duration: 0.16 s gives a
// 0.08 s decay to half level and a 0.048 s release. Builders that need a sharper or longer shape
// overwrite the envelope afterwards.
Tone Sweep(Wave wave, float from, float to, float duration, float gain = 1) {
    Tone tone;
    tone.wave = wave;
    tone.frequency = from;
    tone.frequencyEnd = to;
    tone.duration = duration;
    tone.envelope = Envelope{0.004f, duration * 0.5f, 0.5f, duration * 0.3f};
    tone.gain = gain;
    return tone;
}

// Note numbers count semitones, 69 being 440 Hz, and 12 more doubles the frequency: 76 is about
// 659 Hz and 88 about 1319 Hz.
float Hz(float midi) {
    return synth::MidiToHz(midi);
}

// ---- short effects ----

AudioClipHandle Coin() {  // bright two-note ding
    Sound sound(0.36f);
    sound.Add(Pluck(Wave::Sine, Hz(83), 0.06f, 0.7f), 0);  // B5
    // One tone is reused for three layers that start together: the note, a quiet octave above it,
    // and a thin square at the original pitch. Changes carry over from layer to layer, which is
    // why the frequency has to be set back after the doubling.
    Tone ding = Pluck(Wave::Sine, Hz(88), 0.3f);           // E6
    sound.Add(ding, 0.05f);
    ding.frequency *= 2;
    ding.gain = 0.3f;
    sound.Add(ding, 0.05f);
    ding.wave = Wave::Square;
    ding.frequency = Hz(88);
    ding.duty = 0.25f;
    ding.gain = 0.12f;
    ding.lowPassHz = 5000;
    sound.Add(ding, 0.05f);
    return Finish(sound, "EatCoin");
}

AudioClipHandle Button() {  // short soft click
    Sound sound(0.08f);
    Tone click = Sweep(Wave::Sine, 1500, 900, 0.05f);
    // Replaces the half-level sustain that Sweep sets, so the click dies away instead of lingering
    // as a short beep.
    click.envelope = Envelope{0.001f, 0.05f, 0.0f, 0.01f};
    sound.Add(click, 0);
    sound.Add(Noise(0.01f, 6000, 1500, 0.3f), 0);
    return Finish(sound, "audioButton");
}

AudioClipHandle TapPlay() {  // rising two-note start chime
    Sound sound(0.5f);
    // The second note is a fifth above the first (72 to 79). The quiet sine at 91 starts with it,
    // an octave higher, and adds brightness.
    sound.Add(Pluck(Wave::Triangle, Hz(72), 0.2f), 0);
    sound.Add(Pluck(Wave::Triangle, Hz(79), 0.3f), 0.1f);
    sound.Add(Pluck(Wave::Sine, Hz(91), 0.3f, 0.3f), 0.1f);
    return Finish(sound, "audioTapPlay");
}

AudioClipHandle OpenBox() {  // latch thump, then a rising sparkle
    Sound sound(0.9f);
    sound.Add(Noise(0.08f, 1200, 100, 0.8f, 3), 0);
    sound.Add(Sweep(Wave::Sine, 180, 80, 0.1f, 0.8f), 0);
    // Note numbers, started 0.07 s apart from 0.12 s on. The last begins at 0.40 s and rings until
    // 0.70 s, inside the 0.9 s clip.
    const float notes[] = {76, 79, 84, 88, 91};
    for (int i = 0; i < 5; ++i)
        sound.Add(Pluck(Wave::Sine, Hz(notes[i]), 0.3f, 0.5f), 0.12f + 0.07f * i);
    return Finish(sound, "audioOpenBox");
}

AudioClipHandle Whoosh(std::string name, float duration, float lowFrom, float lowTo, std::uint32_t seed) {
    Sound sound(duration + 0.05f);
    Tone air = Noise(duration, lowFrom, 200, 1, seed);
    air.lowPassEndHz = lowTo;
    // Rise and fall add up to the whole duration, so the air is silent again just as the tone
    // ends: 0.16 s splits into 0.056 s up and 0.104 s down. The extra 0.05 s of the clip leaves
    // room for the release.
    air.envelope = Envelope{duration * 0.35f, duration * 0.65f, 0.0f, 0.04f};
    sound.Add(air, 0);
    return Finish(sound, std::move(name));
}

AudioClipHandle SwipeUp() {  // jump: springy upward chirp
    Sound sound(0.25f);
    Tone hop = Sweep(Wave::Square, 260, 720, 0.16f, 0.6f);
    hop.duty = 0.3f;
    hop.lowPassHz = 3000;
    sound.Add(hop, 0);
    // The same glide as the square layer, as a plain sine that gives the filtered chirp a rounder
    // body.
    sound.Add(Sweep(Wave::Sine, 260, 720, 0.16f), 0);
    return Finish(sound, "audioSwipeUp");
}

AudioClipHandle SwipeDown() {  // roll: downward swish with a low body
    Sound sound(0.3f);
    Tone swish = Noise(0.22f, 3500, 300, 0.7f, 5);
    swish.lowPassEndHz = 600;
    // 0.03 s up and 0.19 s down fill the 0.22 s of the noise exactly; change them together with
    // its duration.
    swish.envelope = Envelope{0.03f, 0.19f, 0.0f, 0.04f};
    sound.Add(swish, 0);
    sound.Add(Sweep(Wave::Sine, 300, 110, 0.2f, 0.6f), 0);
    return Finish(sound, "audioSwipeDown");
}

AudioClipHandle UpSkis() {  // hoverboard powers up: rising hum with wobble
    Sound sound(0.65f);
    Tone hum = Sweep(Wave::Saw, 140, 520, 0.5f, 0.6f);
    hum.lowPassHz = 900;
    hum.lowPassEndHz = 3500;
    hum.vibratoHz = 12;
    hum.vibratoDepth = 0.03f;
    sound.Add(hum, 0);
    // Both ends are twice those of the saw, so this layer stays an octave above it throughout the
    // glide. Only the saw wobbles.
    sound.Add(Sweep(Wave::Sine, 280, 1040, 0.5f, 0.4f), 0);
    return Finish(sound, "audioUpSkis");
}

AudioClipHandle Thump(std::string name, float length, float noiseLowPass, float bodyFrom, float bodyTo,
                      std::uint32_t seed) {
    // All times scale with `length`. For 0.3 s the noise lasts 0.18 s and the sine body 0.21 s.
    // The noise also gets duller as it fades, its low-pass falling to a fifth, for example from
    // 1800 to 360 Hz.
    Sound sound(length + 0.05f);
    Tone hit = Noise(length * 0.6f, noiseLowPass, 40, 1, seed);
    hit.lowPassEndHz = noiseLowPass * 0.2f;
    hit.envelope = Envelope{0.001f, length * 0.6f, 0.0f, length * 0.3f};
    sound.Add(hit, 0);
    Tone body = Sweep(Wave::Sine, bodyFrom, bodyTo, length * 0.7f, 1.2f);
    body.envelope = Envelope{0.001f, length * 0.7f, 0.0f, length * 0.2f};
    sound.Add(body, 0);
    return Finish(sound, std::move(name));
}

AudioClipHandle ColliderDie() {  // crash: heavy noisy thump with rattle
    Sound sound(0.9f);
    Tone hit = Noise(0.5f, 2500, 30, 1, 11);
    hit.lowPassEndHz = 300;
    hit.envelope = Envelope{0.001f, 0.5f, 0.0f, 0.3f};
    sound.Add(hit, 0);
    Tone body = Sweep(Wave::Sine, 110, 32, 0.55f, 1.3f);
    body.envelope = Envelope{0.001f, 0.55f, 0.0f, 0.2f};
    sound.Add(body, 0);
    Tone rattle = Noise(0.25f, 5000, 1500, 0.35f, 12);
    // 18 pulses a second over 0.25 s break the noise into four or five bursts. They start at 0.12
    // s, after the first impact but while it still sounds.
    rattle.tremoloHz = 18;
    rattle.tremoloDepth = 0.9f;
    sound.Add(rattle, 0.12f);
    return Finish(sound, "audioColliderDie");
}

AudioClipHandle Surprise() {  // "oh!": a rise and fall with wobble
    Sound sound(0.55f);
    Tone up = Sweep(Wave::Triangle, 400, 900, 0.18f);
    sound.Add(up, 0);
    // Starts at the pitch and the moment where the rise ends, 900 Hz at 0.18 s, so the two glides
    // are heard as one voice. A new length for the first needs a new start time for the second.
    Tone down = Sweep(Wave::Triangle, 900, 600, 0.25f);
    down.vibratoHz = 9;
    down.vibratoDepth = 0.03f;
    sound.Add(down, 0.18f);
    return Finish(sound, "audioSurprise");
}

AudioClipHandle ShowMessage() {  // a dialog pops open
    Sound sound(0.2f);
    Tone pop = Sweep(Wave::Sine, 500, 1000, 0.08f);
    pop.envelope = Envelope{0.002f, 0.1f, 0.0f, 0.03f};
    sound.Add(pop, 0);
    sound.Add(Pluck(Wave::Sine, 1500, 0.1f, 0.3f), 0.05f);
    return Finish(sound, "audioShowMessage");
}

AudioClipHandle Rocket() {  // jetpack: a long roaring whoosh with a rising whine
    Sound sound(1.6f);
    Tone roar = Noise(1.3f, 400, 60, 1, 21);
    // The low-pass opens from 400 to 2500 Hz, so the roar grows brighter while the whine climbs
    // over it.
    roar.lowPassEndHz = 2500;
    roar.envelope = Envelope{0.15f, 0.6f, 0.6f, 0.3f};
    roar.tremoloHz = 25;
    roar.tremoloDepth = 0.2f;
    sound.Add(roar, 0);
    Tone whine = Sweep(Wave::Sine, 300, 1200, 1.2f, 0.2f);
    whine.envelope = Envelope{0.2f, 0.6f, 0.5f, 0.3f};
    sound.Add(whine, 0);
    return Finish(sound, "audioRocket");
}

AudioClipHandle Cable() {  // hoverbike: a revving motor
    Sound sound(1.3f);
    Tone motor = Sweep(Wave::Saw, 70, 160, 1.0f, 0.8f);
    motor.lowPassHz = 700;
    motor.lowPassEndHz = 1600;
    motor.tremoloHz = 30;
    motor.tremoloDepth = 0.5f;
    motor.envelope = Envelope{0.05f, 0.4f, 0.8f, 0.25f};
    sound.Add(motor, 0);
    Tone fizz = Noise(1.0f, 3000, 800, 0.2f, 31);
    // Shares the motor's envelope so that the noise swells and stops with it; it must be copied
    // after that envelope is set.
    fizz.envelope = motor.envelope;
    sound.Add(fizz, 0);
    return Finish(sound, "audioCable");
}

AudioClipHandle Trampoline() {  // boing
    Sound sound(0.6f);
    Tone boing = Sweep(Wave::Sine, 180, 620, 0.45f);
    boing.vibratoHz = 14;
    boing.vibratoDepth = 0.06f;
    boing.envelope = Envelope{0.002f, 0.45f, 0.1f, 0.1f};
    sound.Add(boing, 0);
    // Copied once the vibrato and envelope are in place, so both layers wobble alike. Doubling
    // both ends keeps it an octave above.
    Tone twang = boing;
    twang.wave = Wave::Triangle;
    twang.frequency *= 2;
    twang.frequencyEnd *= 2;
    twang.gain = 0.3f;
    sound.Add(twang, 0);
    return Finish(sound, "audioTrapoline");
}

AudioClipHandle BrokenGlass() {  // a crack, then high shards tinkling
    Sound sound(1.0f);
    Tone crack = Noise(0.12f, 9000, 2500, 1, 41);
    crack.envelope = Envelope{0.001f, 0.12f, 0.0f, 0.05f};
    sound.Add(crack, 0);
    // Frequencies in Hz, not note numbers. The shards start 0.09 s apart, from 0.04 s to 0.58 s,
    // and the last rings out at 0.76 s.
    const float shards[] = {2900, 3700, 4400, 3300, 5100, 4000, 3500};
    for (int i = 0; i < 7; ++i)
        sound.Add(Pluck(Wave::Sine, shards[i], 0.18f, 0.35f), 0.04f + 0.09f * i);
    Tone tinkle = Noise(0.6f, 10000, 4000, 0.25f, 42);
    tinkle.tremoloHz = 23;
    tinkle.tremoloDepth = 1;
    tinkle.envelope = Envelope{0.01f, 0.6f, 0.0f, 0.1f};
    sound.Add(tinkle, 0.05f);
    return Finish(sound, "audioBrokenGlass");
}

AudioClipHandle Arpeggio(std::string name, const std::vector<float>& notes, float spacing, float ring,
                         Wave wave, float shimmer) {
    // Room for every start plus the last ring. EatItem has four notes 0.045 s apart ringing 0.2 s:
    // 0.18 + 0.2 + 0.05 = 0.43 s, with the last note starting at 0.135 s. Where `ring` exceeds
    // `spacing`, notes overlap.
    Sound sound(spacing * static_cast<float>(notes.size()) + ring + 0.05f);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Tone note = Pluck(wave, Hz(notes[i]), ring);
        // A pure sine has no overtones to tame, so only the other waves get the 4000 Hz low-pass.
        note.lowPassHz = wave == Wave::Sine ? 0 : 4000;
        sound.Add(note, spacing * static_cast<float>(i));
        // A `shimmer` above 0 is the gain of an extra sine one octave (12 semitones) over each
        // note; 0 leaves that layer out.
        if (shimmer > 0)
            sound.Add(Pluck(Wave::Sine, Hz(notes[i] + 12), ring, shimmer), spacing * static_cast<float>(i));
    }
    return Finish(sound, std::move(name));
}

AudioClipHandle ParReborn() {  // revival: ascending shimmer over a swell
    Sound sound(1.2f);
    // Glides up one octave, 60 to 72, slowly fading in beneath the notes, which start 0.08 s apart
    // and climb on from 72 to 96.
    Tone swell = Sweep(Wave::Triangle, Hz(60), Hz(72), 0.9f, 0.5f);
    swell.envelope = Envelope{0.4f, 0.4f, 0.6f, 0.25f};
    swell.vibratoHz = 6;
    swell.vibratoDepth = 0.01f;
    sound.Add(swell, 0);
    const float notes[] = {72, 76, 79, 84, 88, 91, 96};
    for (int i = 0; i < 7; ++i)
        sound.Add(Pluck(Wave::Sine, Hz(notes[i]), 0.35f, 0.5f), 0.08f * i);
    return Finish(sound, "audioParReborn");
}

AudioClipHandle ParColSkis() {  // the hoverboard breaks: crunch and a falling whine
    Sound sound(0.7f);
    Tone crunch = Noise(0.25f, 4000, 200, 1, 51);
    crunch.frequency = 3000;  // held noise: a gritty crunch
    crunch.envelope = Envelope{0.001f, 0.25f, 0.0f, 0.08f};
    sound.Add(crunch, 0);
    Tone fall = Sweep(Wave::Saw, 700, 120, 0.5f, 0.5f);
    fall.lowPassHz = 2000;
    sound.Add(fall, 0.05f);
    return Finish(sound, "audioParColSkis");
}

AudioClipHandle Siren(std::string name, float length, float low, float high, float cycles, std::uint32_t seed,
                      float fallTo) {
    Sound sound(length + 0.05f);
    // Alternating two-tone wail; each half-cycle is its own note so the change is crisp but click-free.
    const int halves = static_cast<int>(cycles * 2);
    // `cycles` must be at least 0.5, or there would be no half-cycle to divide by; fractions finer
    // than a half are dropped. 1.5 cycles over 0.9 s make three notes of 0.3 s: high, low, high.
    const float half = length / static_cast<float>(halves);
    for (int i = 0; i < halves; ++i) {
        const float progress = static_cast<float>(i) / static_cast<float>(halves);
        // With `fallTo` above 0 the pitch sinks step by step toward that fraction. For 0.7 and
        // three halves the factors are 1, 0.9 and 0.8, so 880 and 650 Hz give 880, 585 and 704 Hz.
        // The fraction itself is not reached, since `progress` stays below 1. A value of 0 keeps
        // the pitch level.
        const float drop = fallTo > 0 ? 1.0f - (1.0f - fallTo) * progress : 1.0f;
        Tone tone;
        tone.wave = Wave::Square;
        tone.duty = 0.4f;
        tone.frequency = (i % 2 == 0 ? high : low) * drop;
        tone.duration = half;
        tone.lowPassHz = 2500;
        tone.envelope = Envelope{0.006f, 0.05f, 0.85f, 0.012f};
        tone.gain = 0.8f;
        tone.seed = seed;
        sound.Add(tone, half * static_cast<float>(i));
        // Reuses the tone for a softer layer with the same pitch and timing. The low-pass set for
        // the square is cleared because the tone carries it over.
        tone.wave = Wave::Triangle;
        tone.lowPassHz = 0;
        tone.gain = 0.6f;
        sound.Add(tone, half * static_cast<float>(i));
    }
    return Finish(sound, std::move(name));
}

AudioClipHandle PoliceWhistle() {  // the officer closes in: a trilled whistle
    Sound sound(0.65f);
    Tone whistle;
    whistle.wave = Wave::Sine;
    whistle.frequency = 2600;
    whistle.duration = 0.5f;
    whistle.vibratoHz = 28;
    whistle.vibratoDepth = 0.04f;
    whistle.envelope = Envelope{0.02f, 0.1f, 0.8f, 0.08f};
    sound.Add(whistle, 0);
    Tone breath = Noise(0.5f, 5000, 2000, 0.12f, 61);
    // The same envelope as the whistle, so the breath noise is heard only while the whistle blows.
    breath.envelope = whistle.envelope;
    sound.Add(breath, 0);
    return Finish(sound, "audioPoNear");
}

AudioClipHandle EatItem() {  // power-up or key picked up: quick upward sparkle
    return Arpeggio("EatItem", {79, 84, 88, 91}, 0.045f, 0.2f, Wave::Square, 0.3f);
}

AudioClipHandle Horn() {  // train horn: a low chord
    Sound sound(1.0f);
    // A minor triad, D, F and A. The three gains add up to 1.8, which is fine because Finish
    // rescales the mix.
    const float notes[] = {50, 53, 57};
    for (float note : notes) {
        Tone horn;
        horn.wave = Wave::Saw;
        horn.frequency = Hz(note);
        horn.duration = 0.8f;
        horn.lowPassHz = 1400;
        horn.envelope = Envelope{0.04f, 0.1f, 0.9f, 0.15f};
        horn.gain = 0.6f;
        sound.Add(horn, 0);
    }
    return Finish(sound, "Horn");
}

AudioClipHandle HeroVoice(int index) {  // a short "hey!" at the character's own pitch
    // One pitch in Hz per character. `index` must be 0 to 6 and is used unchecked, so a new voice
    // needs an entry here and a higher count in the loop of BuildGameAudioClips.
    static constexpr float kPitch[7] = {150, 240, 230, 160, 120, 175, 260};
    Sound sound(0.35f);
    Tone voice;
    voice.wave = Wave::Saw;
    voice.frequency = kPitch[index];
    // The voice rises by 35 percent, for example from 150 to 202.5 Hz.
    voice.frequencyEnd = kPitch[index] * 1.35f;
    voice.duration = 0.22f;
    voice.lowPassHz = 700;  // an "eh" opening into "ey"
    voice.lowPassEndHz = 2200;
    voice.vibratoHz = 6;
    voice.vibratoDepth = 0.015f;
    voice.envelope = Envelope{0.015f, 0.1f, 0.7f, 0.08f};
    sound.Add(voice, 0);
    Tone breath = Noise(0.05f, 4000, 1200, 0.25f, 70 + static_cast<std::uint32_t>(index));
    sound.Add(breath, 0);
    // Names count from one: index 0 becomes "HeroVoice001" and index 6 "HeroVoice007".
    std::string name = "HeroVoice00" + std::to_string(index + 1);
    return Finish(sound, std::move(name));
}

// ---- music loops ----

// One value per step from a list of chords, each lasting `stepsPerChord` steps.
std::vector<int> ChordSteps(const std::vector<std::vector<int>>& chords, int stepsPerChord,
                            const std::vector<int>& pick, int every) {
    // A note falls on every `every`-th step and the rest are pauses; `pick` says which chord
    // member it is and starts over with each chord. For {45, 48, 52} with picks {0, 0, 0, 2, 0, 0,
    // 1, 0} and `every` 2, steps 0, 2 and 4 give 45, step 6 gives 52 and step 12 gives 48. Picks
    // past the chord's end wrap around. `every` must not be 0, and neither `pick` nor a chord may
    // be empty.
    std::vector<int> notes;
    for (const auto& chord : chords)
        for (int step = 0; step < stepsPerChord; ++step)
            notes.push_back(step % every == 0
                                ? chord[static_cast<std::size_t>(
                                            pick[static_cast<std::size_t>(step / every) % pick.size()]) %
                                        chord.size()]
                                : kRest);
    return notes;
}

synth::Track Drum(Tone sound, std::vector<int> pattern) {
    synth::Track track;
    track.instrument = sound;
    track.notes = std::move(pattern);
    // The instrument keeps its own frequency, so a pattern value only marks a hit and is not a
    // note number.
    track.fixedPitch = true;
    return track;
}

Tone Kick() {
    // The fast fall from 150 to 42 Hz is what makes a plain sine sound like a struck drum.
    Tone kick = Sweep(Wave::Sine, 150, 42, 0.12f, 1.0f);
    kick.envelope = Envelope{0.001f, 0.14f, 0.0f, 0.03f};
    return kick;
}

Tone Snare() {
    Tone snare = Noise(0.1f, 7000, 900, 0.5f, 81);
    snare.envelope = Envelope{0.001f, 0.1f, 0.0f, 0.04f};
    return snare;
}

Tone Hat(float gain) {
    // Passes 0 as the low-pass, leaving only the 7000 Hz high-pass to shape the noise into a thin
    // tick.
    Tone hat = Noise(0.025f, 0, 7000, gain, 91);
    hat.envelope = Envelope{0.001f, 0.025f, 0.0f, 0.015f};
    return hat;
}

AudioClipHandle MenuMusic() {
    // A minor, 128 bpm, 8 bars: Am F C G, two bars each.
    synth::Sequence music;
    music.bpm = 128;
    // A step is a sixteenth, so 16 steps make a bar and 128 make the 8 bars. At 128 bpm the loop
    // lasts 15 seconds.
    music.steps = 128;
    const int X = 1, R = kRest;
    music.tracks.push_back(Drum(Kick(), {X, R, R, R}));
    // Hits on beats two and four (steps 4 and 12), plus a pickup on the last step of the bar. The
    // kick marks every beat and the hat falls halfway between beats.
    music.tracks.push_back(Drum(Snare(), {R, R, R, R, X, R, R, R, R, R, R, R, X, R, R, X}));
    music.tracks.push_back(Drum(Hat(0.25f), {R, R, X, R}));

    const std::vector<std::vector<int>> chords = {{45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50}};
    synth::Track bass;
    bass.instrument.wave = Wave::Saw;
    bass.instrument.lowPassHz = 700;
    bass.instrument.envelope = Envelope{0.004f, 0.12f, 0.5f, 0.04f};
    bass.instrument.gain = 0.55f;
    bass.gate = 0.7f;
    bass.notes = ChordSteps(chords, 32, {0, 0, 0, 2, 0, 0, 1, 0}, 2);
    music.tracks.push_back(bass);

    synth::Track arp;
    arp.instrument.wave = Wave::Square;
    arp.instrument.duty = 0.25f;
    arp.instrument.lowPassHz = 3200;
    arp.instrument.envelope = Envelope{0.003f, 0.08f, 0.3f, 0.05f};
    arp.instrument.gain = 0.16f;
    arp.gate = 0.6f;
    std::vector<std::vector<int>> high;
    high.reserve(chords.size());
    // Lifts each chord two octaves and adds its root once more on top: {45, 48, 52} becomes {69,
    // 72, 76, 81}. The arpeggio's pick 3 reaches that fourth note.
    for (const auto& chord : chords)
        high.push_back({chord[0] + 24, chord[1] + 24, chord[2] + 24, chord[0] + 36});
    // Six picks do not divide 32 steps evenly: each chord gets five full passes and two more
    // notes, then the figure restarts on the next chord.
    arp.notes = ChordSteps(high, 32, {0, 1, 2, 3, 2, 1}, 1);
    music.tracks.push_back(arp);

    synth::Track lead;  // a simple hook over the last four bars' worth, repeated
    lead.instrument.wave = Wave::Triangle;
    lead.instrument.vibratoHz = 5;
    lead.instrument.vibratoDepth = 0.008f;
    lead.instrument.envelope = Envelope{0.01f, 0.15f, 0.7f, 0.12f};
    lead.instrument.gain = 0.35f;
    lead.gate = 0.9f;
    // Each row is one bar of 16 steps. The four rows cover half the loop, so the melody sounds
    // over Am and F first and over C and G the second time. kHold lengthens the note before it by
    // a step.
    lead.notes = {76, kHold, 74, 72, kHold, kHold, 69, kHold, R, R, 72, 74, 76, kHold, kHold, R,
                  77, kHold, 76, 74, kHold, kHold, 72, kHold, R, R, 69, 72, 74, kHold, kHold, R,
                  79, kHold, 77, 76, kHold, kHold, 72, kHold, R, R, 76, 77, 79, kHold, kHold, R,
                  74, kHold, 72, 71, kHold, kHold, 67, kHold, R, R, 71, 72, 74, kHold, kHold, R};
    music.tracks.push_back(lead);

    Sound sound = synth::Render(music);
    // Levelled directly instead of through Finish, whose edge fades would be heard as a dip each
    // time the loop starts again.
    sound.Normalize(0.85f);
    return sound.ToClip("audioBackgrond");
}

AudioClipHandle BonusRoadMusic() {
    // C major, 150 bpm, 8 bars: C G Am F twice; sixteenth hats and a bouncy lead.
    synth::Sequence music;
    music.bpm = 150;
    // 128 sixteenth steps again, but at 150 bpm they last 12.8 seconds.
    music.steps = 128;
    const int X = 1, R = kRest;
    music.tracks.push_back(Drum(Kick(), {X, R, R, R, X, R, R, R, X, R, R, R, X, R, X, R}));
    music.tracks.push_back(Drum(Snare(), {R, R, R, R, X, R, R, R}));
    music.tracks.push_back(Drum(Hat(0.18f), {X}));

    const std::vector<std::vector<int>> chords = {{48, 52, 55}, {43, 47, 50}, {45, 48, 52}, {41, 45, 48}};
    synth::Track bass;
    bass.instrument.wave = Wave::Square;
    bass.instrument.duty = 0.5f;
    bass.instrument.lowPassHz = 900;
    bass.instrument.envelope = Envelope{0.003f, 0.08f, 0.5f, 0.03f};
    bass.instrument.gain = 0.4f;
    bass.gate = 0.5f;
    // One bar per chord here, half as long as in MenuMusic. The four picks cover 8 steps and so
    // play twice per chord: for the first, 48, 48, 55, 48 with a pause after each.
    bass.notes = ChordSteps(chords, 16, {0, 0, 2, 0}, 2);
    bass.notes.insert(bass.notes.end(), bass.notes.begin(), bass.notes.end());
    music.tracks.push_back(bass);

    synth::Track arp;
    arp.instrument.wave = Wave::Sine;
    arp.instrument.envelope = Envelope{0.002f, 0.1f, 0.0f, 0.05f};
    arp.instrument.gain = 0.3f;
    std::vector<std::vector<int>> high;
    high.reserve(chords.size());
    for (const auto& chord : chords)
        high.push_back({chord[0] + 24, chord[1] + 24, chord[2] + 24, chord[1] + 36});
    arp.notes = ChordSteps(high, 16, {0, 1, 2, 3, 2, 3, 1, 2}, 1);
    music.tracks.push_back(arp);

    synth::Track lead;
    lead.instrument.wave = Wave::Square;
    lead.instrument.duty = 0.125f;
    lead.instrument.lowPassHz = 4000;
    lead.instrument.envelope = Envelope{0.004f, 0.1f, 0.6f, 0.06f};
    lead.instrument.gain = 0.2f;
    lead.gate = 0.8f;
    // Two bars of 16 steps, one per chord, heard four times in the loop: over C and G, then over
    // Am and F, and so on.
    lead.notes = {72, R, 76, R, 79, kHold, 76, R, 74, R, 79, R, 83, kHold, 79,    R,
                  81, R, 79, R, 76, kHold, 72, R, 77, R, 76, R, 74, kHold, kHold, R};
    music.tracks.push_back(lead);

    Sound sound = synth::Render(music);
    sound.Normalize(0.85f);
    return sound.ToClip("audioRoadBonus");
}

}  // namespace

// Synthesizes everything anew on each call, so call it once and keep the result. It returns 37
// clips, the last seven being the hero voices, which fits the 40 places reserved.
std::vector<AudioClipHandle> BuildGameAudioClips() {
    std::vector<AudioClipHandle> clips;
    clips.reserve(40);
    clips.push_back(MenuMusic());
    clips.push_back(BonusRoadMusic());
    clips.push_back(Button());
    clips.push_back(TapPlay());
    clips.push_back(OpenBox());
    clips.push_back(Whoosh("audioSwipeMove", 0.16f, 1500, 5000, 4));
    clips.push_back(SwipeUp());
    clips.push_back(SwipeDown());
    clips.push_back(UpSkis());
    clips.push_back(Thump("audioCollider", 0.3f, 1800, 140, 55, 9));
    clips.push_back(ColliderDie());
    clips.push_back(Surprise());
    clips.push_back(ShowMessage());
    clips.push_back(Rocket());
    clips.push_back(Cable());
    clips.push_back(Trampoline());
    clips.push_back(BrokenGlass());
    clips.push_back(ParReborn());
    clips.push_back(ParColSkis());
    clips.push_back(Arpeggio("audioBonusText", {72, 76, 79, 84}, 0.09f, 0.35f, Wave::Square, 0.25f));
    clips.push_back(Arpeggio("audioEatBonusBox", {84, 91, 96}, 0.06f, 0.3f, Wave::Sine, 0.4f));
    clips.push_back(Siren("audioPoStart", 1.5f, 700, 950, 3, 101, 0));
    clips.push_back(PoliceWhistle());
    // Half the cycles of the start siren and a falling pitch, so it seems to recede.
    clips.push_back(Siren("audioPoFar", 0.9f, 650, 880, 1.5f, 103, 0.7f));
    clips.push_back(Coin());
    clips.push_back(EatItem());
    clips.push_back(Arpeggio("EatKey", {88, 95, 100}, 0.05f, 0.25f, Wave::Triangle, 0.3f));
    clips.push_back(Horn());
    clips.push_back(Arpeggio("RaceWin", {72, 76, 79, 84, 88}, 0.1f, 0.4f, Wave::Square, 0.3f));
    clips.push_back(Arpeggio("RaceLose", {67, 63, 60, 55}, 0.16f, 0.4f, Wave::Triangle, 0));
    for (int i = 0; i < 7; ++i)
        clips.push_back(HeroVoice(i));
    return clips;
}

// Compares names exactly, including case, and returns the first match. Empty handles in the list
// are skipped before their name is read. An unknown name gives null, which the caller has to check
// for.
AudioClipHandle FindAudioClip(const std::vector<AudioClipHandle>& clips, std::string_view name) {
    for (const auto& clip : clips)
        if (clip && clip->name() == name) return clip;
    return nullptr;
}

}  // namespace qr
