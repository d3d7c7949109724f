// Connection points between the shared state record and code that lives elsewhere: engine modules that
// the record cannot include yet (voices, animators, renderers) and the game's other subsystems (missions,
// rivals, floating items, consumable buttons, timer panels, the language table). Each hook is set once by
// the code that provides it (a component's Awake, the scene builder, the app); an unset hook does nothing
// and reads as "none", so a headless test runs without the piece behind it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/core/type_items.h"
#include "game/platform/device_info.h"

namespace qr {

class GameObject;
class AudioClip;  // engine/audio

// Engine services: ConnectEngineSeams fills them from engine/audio (AudioSource), engine/anim (Animator)
// and engine/render (MeshRenderer); tests may put fakes in their place.
struct EngineSeams {
    // Whether voice `index` of Modules::audioSource is sounding now (a voice that no longer exists counts
    // as sounding). Unset: every voice counts as free.
    std::function<bool(std::size_t index)> voiceIsPlaying;
    // Gives voice `index` the clip and the pitch and plays it from the start (nothing if it is gone).
    std::function<void(std::size_t index, const std::shared_ptr<AudioClip>& clip, float pitch)> voicePlay;
    // Takes the looped player on `object` (adding one if it has none), sets clip and volume, loops, plays.
    std::function<void(GameObject& object, const std::shared_ptr<AudioClip>& clip, float volume)> playLoop;
    // The object's state-machine animator: fire or reset a named trigger.
    std::function<void(GameObject& object, std::string_view trigger)> setAnimatorTrigger;
    std::function<void(GameObject& object, std::string_view trigger)> resetAnimatorTrigger;
    // For objects that have no Animator yet (scene stand-ins for transitions not authored yet).
    std::function<void(GameObject& object, std::string_view trigger)> triggerWithoutAnimator;
    // Enables or disables the renderer(s) on `object` itself (not its children).
    std::function<void(GameObject& object, bool enabled)> setRendererEnabled;
};

// What the record needs to know about an in-run timer panel (PanelShowUseItem, the power-up timers).
struct ItemTimerPanelInfo {
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
};

// The game's other subsystems, connected by their own components.
struct GameSystemSeams {
    // Modules.ResetMissions / ResetChallenge: clear this run's mission and challenge progress.
    std::function<void()> resetMissions;
    std::function<void()> resetChallenge;
    // LoadListEnemy.CallStart on the resource object: start loading the rivals to beat.
    std::function<void(GameObject& listResources)> loadListEnemyCallStart;
    // HighItemsController.ResetAllItems on the floating-item object.
    std::function<void(GameObject& poolOthers)> resetAllItems;
    // ButtonItemBuy.codeItem of a consumable button object ("headStart", "scoreBooster"); empty if none.
    std::function<std::string(const GameObject& button)> consumableCodeItem;
    // The timer panel on an object, if it carries one.
    std::function<bool(const GameObject& panel, ItemTimerPanelInfo& info)> describeItemPanel;
    // PanelShowUseItem.ResetTime(newTime) on an existing panel.
    std::function<void(GameObject& panel, Vec2 newTime)> resetItemPanelTime;
    // Adds a PanelShowUseItem to a new panel with these numberSlot, codeItemNow and timeUseItem.
    std::function<void(GameObject& panel, int numberSlot, TypeItems codeItemNow, Vec2 timeUseItem)>
        attachItemPanel;
};

// The language table and the country codes, used when the saved state is loaded. The defaults are the
// game's eleven languages in table order, all selectable; the localisation table points these at its own
// lists when it is built.
struct LanguageSeams {
    std::vector<std::string> listLangShort{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    std::vector<bool> listSupport = std::vector<bool>(11, true);
    // GetCountryPlayer.ToCountryCode. Unset: "Null" for every language (no detection).
    std::function<std::string(DeviceLanguage language)> toCountryCode;
    // The localised no-name text (topNoName) of the current language. Unset: "No name".
    std::function<std::string()> noNameText;
};

struct GameSeams {
    EngineSeams engine;
    GameSystemSeams systems;
    LanguageSeams language;
};

// Points the engine hooks at the engine's own audio sources, animators and mesh renderers.
void ConnectEngineSeams(GameSeams& seams);

// The process-wide hooks, engine hooks connected. Tests replace them freely (`gameSeams = GameSeams{}`
// clears every hook; ConnectEngineSeams(gameSeams) puts the engine's back).
inline GameSeams gameSeams = [] {
    GameSeams seams;
    ConnectEngineSeams(seams);
    return seams;
}();

}  // namespace qr
