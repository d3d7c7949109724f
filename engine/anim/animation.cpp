/*
 * Plays named clips on one object. Play and CrossFade only change a state's flags, time and fade;
 * the pose is written later by Tick, which advances each playing state, turns its time into a clip
 * time and applies it through the state's binding. Bindings are made lazily, on first use, and
 * dropped whenever the clip or the float setters they refer to change. Stopping rewinds a state
 * but writes nothing, so the object keeps its last pose.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/io/log.h"

namespace qr {

// The wrap mode is read from the clip before the parameter is moved from, which relies on wrapMode
// being declared ahead of clip_. From then on only clip_ may be used.
AnimationState::AnimationState(std::string name, ClipPtr clip)
    : wrapMode(clip->wrapMode()), name_(std::move(name)), clip_(std::move(clip)) {
    binding_.Reserve(*clip_);
}

AnimationState* Animation::AddClip(ClipPtr newClip) {
    if (!newClip) {
        Log::Error("Animation on \"", gameObject()->name(), "\": AddClip without a clip");
        return nullptr;
    }
    // Copied first, because the call below moves newClip and its arguments have no fixed order.
    std::string name = newClip->name();
    return AddClip(std::move(newClip), std::move(name));
}

// Under a taken name the state is changed in place, so pointers to it stay valid. Its speed and
// playing flag survive: a playing state goes on with the new clip from 0, but a wrap mode set by
// the caller is replaced by the clip's.
AnimationState* Animation::AddClip(ClipPtr newClip, std::string name) {
    if (!newClip) {
        Log::Error("Animation on \"", gameObject()->name(), "\": AddClip \"", name, "\" without a clip");
        return nullptr;
    }
    for (auto& owned : states_) {
        if (owned->name_ != name) continue;
        owned->clip_ = std::move(newClip);
        owned->wrapMode = owned->clip_->wrapMode();
        owned->binding_.Clear();
        owned->binding_.Reserve(*owned->clip_);
        owned->time = 0;
        return owned.get();
    }
    // Each state has its own allocation, so pointers handed out survive growth of the list. The
    // constructor is private, hence new rather than make_unique.
    states_.push_back(
        std::unique_ptr<AnimationState>(new AnimationState(std::move(name), std::move(newClip))));
    return states_.back().get();
}

// Destroys the state, so pointers to it from AddClip or State dangle afterwards.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [name](const auto& s) { return s->name_ == name; });
}

AnimationState* Animation::State(std::string_view name) const {
    for (const auto& owned : states_)
        if (owned->name_ == name) return owned.get();
    return nullptr;
}

// Lets the default clip be played by name without an AddClip beforehand.
AnimationState* Animation::FindOrAddDefault(std::string_view name) {
    if (AnimationState* state = State(name)) return state;
    if (clip && clip->name() == name) return AddClip(clip);
    return nullptr;
}

void Animation::Rewind(AnimationState& state) {
    state.playing_ = false;
    state.time = 0;
    state.fadeLength_ = 0;
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* state = FindOrAddDefault(name);
    if (!state) return false;
    if (mode == PlayMode::StopAll)
        for (auto& owned : states_)
            if (owned.get() != state) Rewind(*owned);
    // A state that is still fading in keeps its fade; one that starts from rest shows at full
    // weight.
    if (!state->playing_) state->fadeLength_ = 0;
    state->playing_ = true;
    autoPlayPending_ = false;  // an explicit choice wins over the default clip
    return true;
}

bool Animation::Play() {
    return clip ? Play(clip->name()) : false;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* state = FindOrAddDefault(name);
    if (!state) return false;
    // Read before Play sets the flag. A clip already playing is not faded again.
    const bool wasPlaying = state->playing_;
    Play(name, PlayMode::StopAll);
    if (wasPlaying || fadeLength <= 0) return true;
    // Bound now rather than in the next Tick, because the pose to fade from must be captured
    // before that Tick writes the new clip's values.
    if (!state->binding_.isBound()) state->binding_.Bind(*state->clip_, *gameObject(), floatSetters_);
    state->binding_.CaptureCurrent();
    state->fadeElapsed_ = 0;
    state->fadeLength_ = fadeLength;
    return true;
}

void Animation::Stop() {
    for (auto& owned : states_)
        Rewind(*owned);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = State(name)) Rewind(*state);
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = State(name);
    return state && state->playing_;
}

// The state's mode wins, then the player's, then Once. The clip's own mode counts through the copy
// made when it was added.
WrapMode Animation::EffectiveWrap(const AnimationState& state) const {
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return WrapMode::Once;
}

// Maps the state's time to a time within the clip. Tick passes advanced as true, which lets a
// finished Once clip stop; Sample passes false and leaves the state alone.
float Animation::SampleTime(AnimationState& state, bool advanced) {
    const float length = state.length();
    // A clip without length is a single pose: under Once, a tick shows it and stops.
    if (length <= 0) {
        if (advanced && EffectiveWrap(state) == WrapMode::Once) Rewind(state);
        return 0;
    }
    // With a length of 2 and a time of 2.5, Loop gives 0.5, PingPong 1.5 and ClampForever 2.
    switch (EffectiveWrap(state)) {
        case WrapMode::Loop:
            return Mathf::Repeat(state.time, length);
        case WrapMode::PingPong:
            return Mathf::PingPong(state.time, length);
        case WrapMode::ClampForever:
            return Mathf::Clamp(state.time, 0.0f, length);
        case WrapMode::Default:
        case WrapMode::Once: {
            // Past the end (or the start, playing backwards): show the last frame, stop and rewind.
            const bool forward = state.speed >= 0;
            // Played backwards, a Once clip ends at 0, so its time must be set above 0 first or
            // the first tick stops it. Rewind resets the state's time, yet the end time is still
            // returned, so the last frame gets written.
            if (forward ? state.time >= length : state.time <= 0) {
                if (advanced) Rewind(state);
                return forward ? length : 0.0f;
            }
            return Mathf::Clamp(state.time, 0.0f, length);
        }
    }
    return 0;
}

void Animation::Tick(float deltaSeconds) {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        // The default clip doesn't interrupt one that is already playing.
        if (playAutomatically && clip && !isPlaying()) Play();
    }
    // By index: a float setter may add clips.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& state = *states_[i];
        if (!state.playing_) continue;
        if (!state.binding_.isBound()) state.binding_.Bind(*state.clip_, *gameObject(), floatSetters_);
        state.time += deltaSeconds * state.speed;
        // Kept in a local, since both the end of the fade and a Rewind in SampleTime clear
        // fadeLength_ before the pose is applied.
        const bool fading = state.fadeLength_ > 0;
        float weight = 1;
        if (fading) {
            // The fade ignores the clip's speed and runs forwards even for a negative step. With a
            // fade of 0.4 s and ticks of 0.1 s, the weights are 0.25, 0.5, 0.75 and 1.
            state.fadeElapsed_ += std::fabs(deltaSeconds);
            weight = std::min(state.fadeElapsed_ / state.fadeLength_, 1.0f);
            if (weight >= 1.0f) state.fadeLength_ = 0;
        }
        const float at = SampleTime(state, true);
        if (fading) {
            state.binding_.ApplyBlended(at, weight);
        } else {
            state.binding_.Apply(at);
        }
    }
}

// Applies at full weight, even during a fade.
void Animation::Sample() {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& state = *states_[i];
        if (!state.playing_) continue;
        if (!state.binding_.isBound()) state.binding_.Bind(*state.clip_, *gameObject(), floatSetters_);
        state.binding_.Apply(SampleTime(state, false));
    }
}

// Only clears; the next Tick, Sample or CrossFade that needs a binding looks the paths up again.
void Animation::Rebind() {
    for (auto& owned : states_)
        owned->binding_.Clear();
}

void Animation::SetFloatSetter(std::string name, std::function<void(float)> setter) {
    auto it = std::find_if(floatSetters_.begin(), floatSetters_.end(),
                           [&](const auto& e) { return e.name == name; });
    if (it != floatSetters_.end()) {
        it->setter = std::move(setter);
    } else {
        floatSetters_.push_back({std::move(name), std::move(setter)});
    }
    Rebind();  // bindings point into the setter list
}

void Animation::OnEnable() {
    AnimationDriver::OnEnable();
    autoPlayPending_ = true;  // checked on the next tick, after whoever enabled us has set `clip` up
}

}  // namespace qr
