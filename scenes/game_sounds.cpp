/*
 * Hands out the game's sounds from one clip list that is built on first use and then kept for the
 * whole process. InstallGameSounds copies the clips into the shared sound fields by name, preloads
 * the full list and then makes sure the pool of voices exists. GameSound looks up a single clip in
 * the same list, so it also works before any install. The voices are kept in the shared scene
 * record, on an object that outlives scene switches.
 */
#include "scenes/game_sounds.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/state/modules.h"
#include "scenes/audio_clips.h"

namespace qr {
namespace {

// Voices for one-shots: enough for a coin run, a power-up and a crash to overlap.
constexpr int kVoices = 8;

const std::vector<AudioClipHandle>& Clips() {
    static const std::vector<AudioClipHandle> clips = BuildGameAudioClips();
    return clips;
}

void AssignClips() {
    const auto& clips = Clips();
    struct Slot {
        const char* name;
        AudioClipHandle* field;
    };
    const Slot slots[] = {
        {"audioBackgrond", &Modules::sounds.audioBackgrond},
        {"audioRoadBonus", &Modules::sounds.audioRoadBonus},
        {"audioButton", &Modules::sounds.audioButton},
        {"audioTapPlay", &Modules::sounds.audioTapPlay},
        {"audioOpenBox", &Modules::sounds.audioOpenBox},
        {"audioSwipeMove", &Modules::sounds.audioSwipeMove},
        {"audioSwipeUp", &Modules::sounds.audioSwipeUp},
        {"audioSwipeDown", &Modules::sounds.audioSwipeDown},
        {"audioUpSkis", &Modules::sounds.audioUpSkis},
        {"audioCollider", &Modules::sounds.audioCollider},
        {"audioColliderDie", &Modules::sounds.audioColliderDie},
        {"audioSurprise", &Modules::sounds.audioSurprise},
        {"audioShowMessage", &Modules::sounds.audioShowMessage},
        {"audioRocket", &Modules::sounds.audioRocket},
        {"audioCable", &Modules::sounds.audioCable},
        {"audioTrapoline", &Modules::sounds.audioTrapoline},
        {"audioBrokenGlass", &Modules::sounds.audioBrokenGlass},
        {"audioParReborn", &Modules::sounds.audioParReborn},
        {"audioParColSkis", &Modules::sounds.audioParColSkis},
        {"audioBonusText", &Modules::sounds.audioBonusText},
        {"audioEatBonusBox", &Modules::sounds.audioEatBonusBox},
        {"audioPoStart", &Modules::sounds.audioPoStart},
        {"audioPoNear", &Modules::sounds.audioPoNear},
        {"audioPoFar", &Modules::sounds.audioPoFar},
    };
    // Only empty fields are filled, so a repeated install keeps what is already assigned. A name
    // with no clip leaves its field null, and the next install looks it up again.
    for (const Slot& slot : slots)
        if (!*slot.field) *slot.field = FindAudioClip(clips, slot.name);
}

}  // namespace

AudioClipHandle GameSound(std::string_view name) {
    return FindAudioClip(Clips(), name);
}

void InstallGameSounds(World& world) {
    AssignClips();
    auto& audio = world.System<AudioSystem>();
    for (const AudioClipHandle& clip : Clips())
        audio.Preload(clip);

    // An empty pool counts as dead, and one expired reference is enough to rebuild the whole pool.
    bool voicesAlive = !Modules::scene.audioSource.empty();
    for (const auto& voice : Modules::scene.audioSource)
        voicesAlive = voicesAlive && static_cast<bool>(voice);
    if (voicesAlive) return;
    // Old references go first; if they stayed, eight dead entries would sit beside eight new ones
    // and every later install would rebuild again.
    Modules::scene.audioSource.clear();
    GameObject* voices = world.CreateObject("AudioVoices");
    world.DontDestroyOnLoad(voices);
    for (int i = 0; i < kVoices; ++i) {
        auto* source = voices->AddComponent<AudioSource>();
        source->playOnAwake = false;
        Modules::scene.audioSource.push_back(source);
    }
}

}  // namespace qr
