// Modules: the game's shared state record and its shared helpers. Its values are grouped by owner, each
// group a struct of its own: the player's profile and settings (saved), the run in progress, mission, race
// and social progress, tuning constants, server addresses, and the scene references and sounds that the
// scene hands over at start-up. Code names a value by its group (Modules::run.speedGame,
// Modules::profile.totalCoin), so every use says whose value it touches.
//
// Wiring: the scene sets Modules::world (clocks, random numbers, template instancing and the service
// registry come from it) and hands over its objects; the app points SaveLoadData at the key-value store.
// Subsystems reach each other through the services of the world (services.h, Modules::Service<T>()).
// Everything runs on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/platform/device_info.h"
#include "game/state/mission_progress.h"
#include "game/state/player_profile.h"
#include "game/state/race_state.h"
#include "game/state/run_state.h"
#include "game/state/scene_refs.h"
#include "game/state/server_links.h"
#include "game/state/services.h"
#include "game/state/settings.h"
#include "game/state/social_profile.h"
#include "game/state/sound_clips.h"
#include "game/state/tuning.h"
#include "game/state/type_items.h"

namespace qr {

class World;
class GameObject;
class Transform;

class Modules {
  public:
    // ---- The values, by owner ----
    static inline PlayerProfile profile;  // saved: totals, unlocks, levels, the track position, flags
    static inline Settings settings;      // saved: the settings box and the language
    static inline RunState run;           // the run in progress
    static inline MissionProgress missions;
    static inline RaceState race;
    static inline SocialProfile social;
    static inline Tuning tuning;
    static inline ServerLinks links;
    static inline SceneRefs scene;  // handed over by the scene; never owned here
    static inline SoundClips sounds;

    // The world the game runs in; set by the scene before any run. Null in plain unit tests: then the
    // clock reads 0, the fixed step is 0.02 s and nothing is instantiated.
    static inline World* world = nullptr;

    // Puts every value back to its initial value (and the store's scrambling key to its built-in one).
    // Scene references become null. The world is wiring and stays.
    static void RestoreInitialValues();

    // The service T of the running world. Without a world, or when the scene provided none, the program
    // stops with the service's name: wiring that was never written cannot pass for wiring that works.
    template <class T>
    static T& Service() {
        if (!world) NoWorld(T::kServiceName);
        return GameServices::Of(*world).Get<T>();
    }

    // The text of `key` in the current language (the texts service).
    static std::string GetText(std::string_view key);

    // ---- Run lifecycle ----
    // The main screen's reset before every run.
    static void ResetGame();
    // Continues a run after a paid revival: score, coins, multiplier and speed are kept.
    static void RebornGame();
    // Locks or unlocks the head-start button (it launches the hoverbike).
    static void SetAllowHoverbike(bool valueSet);
    // Clear this run's mission and challenge progress (through the missions service).
    static void ResetMissions();
    static void ResetChallenge();

    // ---- Helpers ----
    // (minimum, maximum) duration in seconds of a power-up at its upgrade level.
    static Vec2 GetTimeItemUse(TypeItems codeItem);
    // Fixed physics steps in that many seconds, rounded up.
    static int SecondsToTimePerFrame(int seconds);
    // Digits to a number with no sign and no validation: each character adds (code − '0'). Wraps on overflow.
    static int IntParseFast(std::string_view value);
    // Depth-first, pre-order search of obj's descendants (not obj) for a name; null when none.
    static GameObject* GetChildObject(Ref<GameObject> obj, std::string_view name);
    // Sets the named layer on parent and, if asked, on every descendant. An unknown name changes nothing.
    static void SetLayer(Ref<GameObject> parent, std::string_view layerName, bool includeChildren);
    // Enables or disables every renderer under tran, skipping children named in nameStop with their subtree.
    static void SetAllRenderer(Transform* tran, const std::vector<std::string>& nameStop, bool status);
    // A "+points" popup from the panelEffectAddPoint template, destroyed after timeDestroy seconds.
    static void ShowPanelEffectAddPoint(int pointAdd, Vec3 location, Ref<GameObject> parent,
                                        float timeDestroy);

    // ---- Props on a character's bones (item_add_hero.cpp) ----
    // Attaches a copy of the template itemAdd, named nameItem, to the bone its ItemAddHero record for
    // codeBody names (first descendant of tran with that name); autoScale applies the record's scale
    // factors. Null, and nothing attached, without a record, a bone or the template.
    static GameObject* SetModelUseItem(GameObject& tran, std::string_view codeBody, std::string_view itemAdd,
                                       std::string_view nameItem, bool autoScale);
    // Destroys the first descendant of tran named nameItem, if any.
    static void RemoveModelUseItem(GameObject& tran, std::string_view nameItem);
    // Hides the first descendant of tran named nameItem and returns it; null when there is none.
    static GameObject* HideModelUseItem(GameObject& tran, std::string_view nameItem);

    // ---- Sound ----
    // A one-shot on a free voice; coin sounds are rate-limited and rise in pitch in a quick series.
    static void PlayAudioClipFree(const AudioClipHandle& audio, bool typeCoin);
    // Music: loops the clip on tran's object at the music volume.
    static void PlayAudioClipLoop(const AudioClipHandle& audio, Transform* tran);

    // ---- Saved date-times (plain integer entries "<firstSave>Year" ... "<firstSave>Second") ----
    static void SaveNewDateTime(std::string_view firstSave);
    // The saved moment; a missing part reads as that part of now, an impossible date as now.
    static LocalDateTime LoadOldDateTime(std::string_view firstSave);

    // ---- Server addresses: each base uses http and ends with "/" (one is added when missing) ----
    static void SetServerAddresses(std::string_view scoreServerBase, std::string_view promotionServerBase);

    // ---- Saved state (saved_values.cpp) ----
    // Reads every saved value at start-up, adopts the system language on first launch, detects a new day
    // and discards an outdated track position. `noNameText` is the localised "No name" a player without a
    // social name is shown as.
    static void LoadDataSave(std::string_view noNameText);
    // Saves the saved value that holds `field` (a field of profile, settings or the track position), with
    // every other field kept under the same key. A field the saved-values table does not know is a fault
    // (logged; nothing written).
    template <class T>
    static void Save(const T& field) {
        SaveField(&field);
    }
    // The eight settings keys, language first (as its short code).
    static void SaveSettingValue();

  private:
    [[noreturn]] static void NoWorld(std::string_view serviceName);
    static void SaveField(const void* field);
};

}  // namespace qr
