// The loading scene "Loading": loads the saved state, builds the segment pool one segment per physics step
// and then hands over to "MainGame". The pool object survives the switch.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/core/modules.h"
#include "game/track/create_pool_terrains.h"
#include "scenes/game_sounds.h"
#include "scenes/game_scenes.h"
#include "scenes/track/track_templates.h"
#include "scenes/ui_builder.h"

namespace qr {
namespace {

// Drives the start-up: store, resources, pool build with a progress bar, switch.
class LoadingSceneDriver : public Component {
  public:
    Ref<CreatePoolTerrains> poolTerrains;
    Ref<ui::Image> imgProgress;
    std::string nameSceneLoad = "MainGame";

    void Awake() override {
        Modules::world = &world();
        world().time().SetTimeScale(1);
        Modules::LoadDataSave();
        // The resource list: the characters and boards on offer.
        Modules::listHeroUse = {"Hero001"};
        Modules::listSkisUse = {"Skis001"};
        Modules::iconHeadStart = "IconHeadStart";
        Modules::iconScoreBooster = "IconScoreBooster";
        Modules::iconAvatarNull = "IconAvatarNull";
    }

    void Start() override {
        if (CreatePoolTerrains* pool = poolTerrains.Get()) Modules::poolTerrains = pool->gameObject();
        Invoke(&LoadingSceneDriver::CallRun, 1.0f);
    }

    void CallRun() {
        if (CreatePoolTerrains* pool = poolTerrains.Get()) pool->CallStart();
        Invoke(&LoadingSceneDriver::CheckProgress, 0.02f);
    }

    void CheckProgress() {
        CreatePoolTerrains* pool = poolTerrains.Get();
        const bool done = !pool || pool->IsComplete();
        if (ui::Image* bar = imgProgress.Get()) bar->SetFillAmount(done ? 1.0f : pool->GetPercent());
        if (done)
            Invoke(&LoadingSceneDriver::NextScene, 1.2f);  // the closing transition
        else
            Invoke(&LoadingSceneDriver::CheckProgress, 0.02f);
    }

    void NextScene() {
        CancelInvoke();
        world().LoadScene(nameSceneLoad);
    }
};

}  // namespace

void RegisterLoadingScene(World& world) {
    world.RegisterScene("Loading", [](World& w) {
        InstallGameSounds(w);
        // The pool and the floating items are made once and survive the switch to the main scene.
        GameObject* poolObject = nullptr;
        if (const TrackContent* content = LoadedTrackContent()) {
            if (!Modules::poolTerrains) poolObject = CreateTrackPool(w, *content);
            if (!Modules::poolOthers) Modules::poolOthers = CreatePoolOthers(w);
        }
        if (!poolObject) poolObject = Modules::poolTerrains.Get();
        if (!poolObject) poolObject = scene::Object(w, "PoolTerrains", nullptr);
        auto* pool = poolObject->GetComponent<CreatePoolTerrains>();
        if (!pool) pool = poolObject->AddComponent<CreatePoolTerrains>();
        w.DontDestroyOnLoad(poolObject);

        GameObject* canvas = scene::Object(w, "CanvasLoading", nullptr);
        ui::Image* bar = scene::Image(w, "ImgProgress", canvas, "ProgressBar", {0, -300, 0});
        bar->fillMethod = ui::FillMethod::Horizontal;
        bar->SetFillAmount(0);
        auto* driver = scene::Object(w, "LoadController", nullptr)->AddComponent<LoadingSceneDriver>();
        driver->poolTerrains = pool;
        driver->imgProgress = bar;
    });
}

}  // namespace qr
