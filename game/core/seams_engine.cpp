// The engine side of the record's hooks: voices of the sound-effect pool, looped music, animator triggers
// and renderers.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"
#include "game/core/seams.h"

namespace qr {

namespace {

// Gives null both for an index past the end of the pool and for a slot whose source is gone, so
// callers need only one null test.
AudioSource* Voice(std::size_t index) {
    return index < Modules::audioSource.size() ? Modules::audioSource[index].Get() : nullptr;
}

}  // namespace

// No lambda here captures anything. When gameSeams is first built, the seams argument is a local
// of its initialiser, so a kept reference to it could dangle. triggerWithoutAnimator is not
// assigned and keeps whatever the caller had in it.
void ConnectEngineSeams(GameSeams& seams) {
    EngineSeams& engine = seams.engine;
    engine.voiceIsPlaying = [](std::size_t index) {
        AudioSource* voice = Voice(index);
        return !voice || voice->isPlaying();  // a voice that is gone cannot take a sound
    };
    engine.voicePlay = [](std::size_t index, const AudioClipHandle& clip, float pitch) {
        AudioSource* voice = Voice(index);
        if (!voice) return;
        voice->clip = clip;
        voice->pitch = pitch;
        voice->Play();
    };
    // An existing player is reused, so a second call on the same object replaces its clip instead
    // of layering another loop over it.
    engine.playLoop = [](GameObject& object, const AudioClipHandle& clip, float volume) {
        AudioSource* player = object.GetComponent<AudioSource>();
        if (!player) {
            player = object.AddComponent<AudioSource>();
            player->playOnAwake = false;
        }
        player->clip = clip;
        player->volume = volume;
        player->loop = true;
        player->Play();
    };
    engine.setAnimatorTrigger = [](GameObject& object, std::string_view trigger) {
        if (auto* animator = object.GetComponent<Animator>()) {
            animator->SetTrigger(trigger);
        } else if (gameSeams.engine.triggerWithoutAnimator) {
            // Looked up through gameSeams at call time, so a fallback installed after this
            // connection is still found.
            gameSeams.engine.triggerWithoutAnimator(object, trigger);
        }
    };
    engine.resetAnimatorTrigger = [](GameObject& object, std::string_view trigger) {
        if (auto* animator = object.GetComponent<Animator>()) animator->ResetTrigger(trigger);
    };
    engine.setRendererEnabled = [](GameObject& object, bool enabled) {
        if (auto* renderer = object.GetComponent<MeshRenderer>()) renderer->SetEnabled(enabled);
    };
}

}  // namespace qr
