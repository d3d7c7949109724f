// SoundClips: the game's sound effects and music, built at start-up (scenes/game_sounds) and played through
// Modules::PlayAudioClipFree and PlayAudioClipLoop.
#pragma once

#include <memory>

namespace qr {

// A declaration is enough here: a shared_ptr can be held and copied while its type is incomplete,
// so users of this header need not include the audio engine.
class AudioClip;  // engine/audio
using AudioClipHandle = std::shared_ptr<AudioClip>;

// Each handle starts null and shares ownership once assigned, so a copy held by a component keeps
// its clip alive even after the field here is replaced.
struct SoundClips {
    AudioClipHandle audioBackgrond;
    AudioClipHandle audioRoadBonus;
    AudioClipHandle audioButton;
    AudioClipHandle audioTapPlay;
    AudioClipHandle audioOpenBox;
    AudioClipHandle audioSwipeMove;
    AudioClipHandle audioSwipeUp;
    AudioClipHandle audioSwipeDown;
    AudioClipHandle audioUpSkis;
    AudioClipHandle audioCollider;
    AudioClipHandle audioColliderDie;
    AudioClipHandle audioSurprise;
    AudioClipHandle audioShowMessage;
    AudioClipHandle audioRocket;
    AudioClipHandle audioCable;
    AudioClipHandle audioTrapoline;
    AudioClipHandle audioBrokenGlass;
    AudioClipHandle audioParReborn;
    AudioClipHandle audioParColSkis;
    AudioClipHandle audioBonusText;
    AudioClipHandle audioEatBonusBox;
    AudioClipHandle audioPoStart;
    AudioClipHandle audioPoNear;
    AudioClipHandle audioPoFar;
};

}  // namespace qr
