#include "scenes/game_sounds.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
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
        {"audioBackgrond", &Modules::audioBackgrond},   {"audioRoadBonus", &Modules::audioRoadBonus},
        {"audioButton", &Modules::audioButton},         {"audioTapPlay", &Modules::audioTapPlay},
        {"audioOpenBox", &Modules::audioOpenBox},       {"audioSwipeMove", &Modules::audioSwipeMove},
        {"audioSwipeUp", &Modules::audioSwipeUp},       {"audioSwipeDown", &Modules::audioSwipeDown},
        {"audioUpSkis", &Modules::audioUpSkis},         {"audioCollider", &Modules::audioCollider},
        {"audioColliderDie", &Modules::audioColliderDie}, {"audioSurprise", &Modules::audioSurprise},
        {"audioShowMessage", &Modules::audioShowMessage}, {"audioRocket", &Modules::audioRocket},
        {"audioCable", &Modules::audioCable},           {"audioTrapoline", &Modules::audioTrapoline},
        {"audioBrokenGlass", &Modules::audioBrokenGlass}, {"audioParReborn", &Modules::audioParReborn},
        {"audioParColSkis", &Modules::audioParColSkis}, {"audioBonusText", &Modules::audioBonusText},
        {"audioEatBonusBox", &Modules::audioEatBonusBox}, {"audioPoStart", &Modules::audioPoStart},
        {"audioPoNear", &Modules::audioPoNear},         {"audioPoFar", &Modules::audioPoFar},
    };
    for (const Slot& slot : slots)
        if (!*slot.field) *slot.field = FindAudioClip(clips, slot.name);
}

}  // namespace

void InstallGameSounds(World& world) {
    AssignClips();
    auto& audio = world.System<AudioSystem>();
    for (const AudioClipHandle& clip : Clips()) audio.Preload(clip);

    bool voicesAlive = !Modules::audioSource.empty();
    for (const auto& voice : Modules::audioSource) voicesAlive = voicesAlive && static_cast<bool>(voice);
    if (voicesAlive) return;
    Modules::audioSource.clear();
    GameObject* voices = world.CreateObject("AudioVoices");
    world.DontDestroyOnLoad(voices);
    for (int i = 0; i < kVoices; ++i) {
        auto* source = voices->AddComponent<AudioSource>();
        source->playOnAwake = false;
        Modules::audioSource.push_back(source);
    }
}

}  // namespace qr
