// The loading scene "Loading": fixes the start-up settings and loads the saved state (LoadDataGame), hands
// the shared resources over (ListResourcesGame), builds the segment pool one segment per physics step while
// a progress bar fills (LoadController), closes with a 1.2 s transition and hands over to "MainGame". The
// pool object and the floating items survive the switch. CheckActiveMain and DebugController live here too.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/gradient.h"
#include "game/l10n/language_looks.h"
#include "game/runner/run_effect_panel.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/services.h"
#include "game/state/texts.h"
#include "game/track/create_pool_terrains.h"
#include "scenes/art/scene_look.h"
#include "scenes/art/sprite_art.h"
#include "scenes/game_scenes.h"
#include "scenes/game_sounds.h"
#include "scenes/pages/reminder.h"
#include "scenes/scene_services.h"
#include "scenes/track/track_templates.h"
#include "scenes/ui_builder.h"

namespace qr {

// ---- start-up settings and the store ----

class LoadDataGame : public Component {
  public:
    Ref<GameObject> listResources;

    void Awake() override {
        Modules::world = &world();
        // Screen sleep follows the system setting; the desktop has nothing to set.
        world().time().SetTimeScale(1);
        Modules::profile.totalUseGame = static_cast<int>(SaveLoadData::GetPlainInt("SaveTotalUseGame", 0));
        if (Modules::profile.totalUseGame <= 0) {
            // The free hoverboard and free key timers start counting at the very first launch.
            Modules::SaveNewDateTime("GetSkis");
            Modules::SaveNewDateTime("GetKey");
        }
        Modules::profile.totalUseGame = std::clamp(Modules::profile.totalUseGame + 1, 1, 1000);
        SaveLoadData::SetPlainInt("SaveTotalUseGame", Modules::profile.totalUseGame);
        SaveLoadData::Flush();
        Modules::LoadDataSave(Modules::GetText("topNoName"));
        ApplyLanguageToCanvas(world());  // from here on the canvas draws in the saved language
        Modules::scene.listResources = listResources;
    }
};

// ---- the resource hand-over ----

class ListResourcesGame : public Component {
  public:
    std::vector<std::string> listHeroUse{"Hero001", "Hero002", "Hero003", "Hero004"};
    std::vector<std::string> listSkisUse{"Skis001", "Skis002", "Skis003", "Skis004"};
    std::string iconHeadStart = "IconHeadStart";
    std::string iconScoreBooster = "IconScoreBooster";
    std::string iconAvatarNull = "IconAvatarNull";
    // The timer panels' icons (0 hoverboard, 1 sneakers, 2 magnet, 3 jetpack, 4 multiplier, 5 hoverbike)
    // and the reward panel's (coins, keys, hoverboards, head starts, score boosters).
    std::vector<std::string> listIconItem = art::kTimerPanelIcons;
    std::vector<std::string> listIconBonus = art::kRewardIcons;
    Ref<ui::Text> textWaitAMoment;

    void Start() override {
        // The sounds and their voices are made once per process by InstallGameSounds (the scene builder).
        Modules::scene.listHeroUse = listHeroUse;
        Modules::scene.listSkisUse = listSkisUse;
        Modules::scene.iconHeadStart = iconHeadStart;
        Modules::scene.iconScoreBooster = iconScoreBooster;
        Modules::scene.iconAvatarNull = iconAvatarNull;
        Modules::scene.listIconItem = listIconItem;
        Modules::scene.listIconBonus = listIconBonus;
        if (ui::Text* text = textWaitAMoment.Get()) text->SetText(Modules::GetText("menuWaitMoment"));
        // 60 frames per second without vertical sync is the window's setting (apps/quillrun).
    }
};

// ---- pool build, progress bar and the switch ----

class LoadController : public Component {
  public:
    std::string nameSceneLoad = "MainGame";
    Ref<GameObject> poolTerrains;
    Ref<GameObject> poolOthers;
    Ref<ui::Image> imgProgress;
    Color colorStart = Color::Hex(0xFF8A3D);
    Color colorEnd = Color::Hex(0x3CD070);
    Ref<GameObject> effectPanel;

    void Start() override { CallStart(); }

    void CallStart() {
        Modules::scene.poolTerrains = poolTerrains;
        Modules::scene.poolOthers = poolOthers;
        Invoke(&LoadController::CallRun, 1.0f);
    }

    void CallRun() {
        if (CreatePoolTerrains* pool = Pool()) pool->CallStart();
        Invoke(&LoadController::CheckProgress, 0.02f);
    }

    void CheckProgress() {
        const CreatePoolTerrains* pool = Pool();
        // An empty pool (no track content could be read) is complete at once: the game runs on an empty
        // track rather than waiting forever.
        float fill = pool ? pool->GetPercent() : 0.0f;
        if (pool && pool->IsComplete()) fill = 1.0f;
        if (ui::Image* bar = imgProgress.Get()) {
            bar->SetFillAmount(fill);
            bar->color = Color::Lerp(colorStart, colorEnd, fill);
        }
        if (fill >= 1.0f) {
            if (GameObject* panel = effectPanel.Get()) {
                panel->SetActive(true);
                if (auto* effect = panel->GetComponent<RunEffectPanel>()) effect->CallClose();
            }
            Invoke(&LoadController::NextScene, 1.2f);
        } else {
            Invoke(&LoadController::CheckProgress, 0.02f);
        }
    }

    void NextScene() {
        CancelInvoke();
        world().LoadScene(nameSceneLoad);
    }

  private:
    CreatePoolTerrains* Pool() const {
        GameObject* pool = poolTerrains.Get();
        return pool ? pool->GetComponent<CreatePoolTerrains>() : nullptr;
    }
};

// ---- the pool follows the main game container ----

class CheckActiveMain : public Component {
  public:
    void OnEnable() override {
        if (GameObject* pool = Modules::scene.poolTerrains.Get()) pool->SetActive(true);
    }
    void OnDisable() override {
        if (GameObject* pool = Modules::scene.poolTerrains.Get()) pool->SetActive(false);
    }
};

void AttachCheckActiveMain(GameObject& containMainGame) {
    containMainGame.AddComponent<CheckActiveMain>();
}

// ---- diagnostics overlay ----

class DebugController : public Component {
  public:
    Ref<ui::Text> textDebug;
    bool checkFPS = true;

    void Start() override {
        if (checkFPS)
            InvokeRepeating(&DebugController::AddFps, 1.0f, 1.0f);
        else
            InvokeRepeating(&DebugController::TrimLines, 3.0f, 3.0f);
    }

    void AddFps() {
        ui::Text* text = textDebug.Get();
        const float smooth = time().smoothDeltaTime();
        if (!text || smooth <= 0) return;
        char digits[32];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, 1.0f / smooth);
        if (ec != std::errc()) return;
        text->SetText(text->text() + "\nFPS:" + std::string(digits, end));
    }

    void TrimLines() {
        ui::Text* text = textDebug.Get();
        if (!text) return;
        std::vector<std::string> lines;
        const std::string& all = text->text();
        std::size_t start = 0;
        for (;;) {
            std::size_t end = all.find('\n', start);
            lines.push_back(all.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (lines.size() <= 30) return;
        const std::size_t first = lines.size() - 30;
        std::string kept;
        for (std::size_t i = first; i < lines.size(); ++i) {
            if (i != first) kept += '\n';
            kept += lines[i];
        }
        text->SetText(kept);
    }
};

namespace {

// Draws an ui::Image's fill and colour as a bar of quads in front of the loading camera, so the bar shows
// without the UI canvas.
class ProgressBarQuad : public Component {
  public:
    Ref<ui::Image> image;
    Ref<GameObject> fill;
    float width = 1;

    void LateUpdate() override {
        const ui::Image* bar = image.Get();
        GameObject* quad = fill.Get();
        if (!bar || !quad) return;
        const float amount = bar->fillAmount();
        quad->transform()->SetLocalPosition({-width * 0.5f + width * amount * 0.5f, 0, -0.01f});
        quad->transform()->SetLocalScale({std::max(amount, 1e-4f), 1, 1});
        if (auto* r = quad->GetComponent<MeshRenderer>()) r->tint = bar->color;
    }
};

MaterialHandle FlatMaterial(bool transparent) {
    MaterialHandle m = Material::Create(Color::White(), Shading::Unlit);
    m->receivesBend = false;
    m->receivesFog = false;
    m->transparent = transparent;
    m->renderQueue = transparent ? 10 : 0;
    return m;
}

GameObject* Quad(World& w, const char* name, GameObject* parent, Vec2 size, Color color, Vec3 at,
                 bool transparent = false) {
    GameObject* object = scene::Object(w, name, parent, at);
    MeshBuilder b;
    b.AddQuad(size);
    auto* r = object->AddComponent<MeshRenderer>(b.Build(), FlatMaterial(transparent));
    r->tint = color;
    return object;
}

constexpr float kBarWidth = 4.6f;
constexpr float kBarHeight = 0.3f;
constexpr float kClosingSeconds = 1.2f;

// The loading camera, the bar and the closing fade.
GameObject* BuildLoadingView(World& w, ui::Image& bar) {
    art::ApplySceneLook(w.System<RenderSystem>().settings(), art::TrackScene::city);
    GameObject* eye = scene::Object(w, "LoadingCamera", nullptr, {0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClear::Sky;
    camera->farClipPlane = 50;

    GameObject* frame = scene::Object(w, "ProgressFrame", nullptr, {0, -3.6f, 0});
    Quad(w, "Border", frame, {kBarWidth + 0.16f, kBarHeight + 0.16f}, Color::Hex(0x1B2430), {0, 0, 0.02f});
    Quad(w, "Track", frame, {kBarWidth, kBarHeight}, Color::Hex(0x46505E), {0, 0, 0.01f});
    GameObject* fill = Quad(w, "Fill", frame, {kBarWidth, kBarHeight}, bar.color, {});
    auto* mirror = frame->AddComponent<ProgressBarQuad>();
    mirror->image = &bar;
    mirror->fill = fill;
    mirror->width = kBarWidth;

    // The closing transition: a black veil one unit in front of the camera fades in over 1.2 s.
    GameObject* veil = Quad(w, "EffectPanel", eye, {4, 4}, Color(0, 0, 0, 0), {0, 0, 1}, true);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("TriOpen");
    controller->AddTrigger("TriClose");
    controller->AddState("Idle");
    controller->AddState("Close", MakeClip("LoadingClose", WrapMode::Once, [](AnimationClip& c) {
                             c.TweenAlpha("", 0, 1, kClosingSeconds);
                         }));
    controller->AddAnyStateTransition("Close").When("TriClose");
    auto* animator = veil->AddComponent<Animator>();
    animator->SetController(controller);
    Ref<MeshRenderer> veilRenderer(veil->GetComponent<MeshRenderer>());
    animator->SetFloatSetter("alpha", [veilRenderer](float alpha) {
        if (MeshRenderer* r = veilRenderer.Get()) r->tint = Color(0, 0, 0, alpha);
    });
    veil->AddComponent<RunEffectPanel>()->startOpen = false;
    veil->SetActive(false);
    return veil;
}

}  // namespace

void RegisterLoadingScene(World& world) {
    world.RegisterScene("Loading", [](World& w) {
        GameServices& services = ProvideCommonServices(w);
        InstallGameSounds(w);
        // The pool and the floating items are made once and survive the switch to the main scene.
        GameObject* poolObject = nullptr;
        GameObject* others = Modules::scene.poolOthers.Get();
        if (const TrackContent* content = LoadedTrackContent()) {
            if (!Modules::scene.poolTerrains) poolObject = CreateTrackPool(w, *content);
            if (!others) others = CreatePoolOthers(w);
        }
        if (!poolObject) poolObject = Modules::scene.poolTerrains.Get();
        if (!poolObject) poolObject = scene::Object(w, "PoolTerrains", nullptr);
        if (!poolObject->GetComponent<CreatePoolTerrains>()) poolObject->AddComponent<CreatePoolTerrains>();
        w.DontDestroyOnLoad(poolObject);

        GameObject* resources = scene::Object(w, "ListResources", nullptr);
        auto* loadData = resources->AddComponent<LoadDataGame>();
        loadData->listResources = resources;
        auto* lists = resources->AddComponent<ListResourcesGame>();

        GameObject* canvas = scene::Object(w, "CanvasLoading", nullptr);
        canvas->AddComponent<ui::Canvas>();
        scene::Fill(canvas);
        // The bar's picture holds the fill and its colour; the quads in front of the camera draw it.
        ui::Image* bar = scene::Image(w, "ImgProgress", canvas, "ProgressBar", {0, -300, 0});
        bar->fillMethod = ui::FillMethod::Horizontal;
        bar->SetFillAmount(0);
        bar->SetEnabled(false);
        ui::Text* title = scene::Text(w, "TextTitle", canvas, "QUILLRUN", {}, 64);
        scene::Place(title->gameObject(), {0.5f, 1}, {0, -190}, {440, 90});
        title->shadowColor = Color(0, 0, 0, 0.6f);
        auto* gradient = title->gameObject()->AddComponent<Gradient>();
        gradient->StartColor = ui::Color32::From(Color::Hex(0xFFE066));
        gradient->EndColor = ui::Color32::From(Color::Hex(0xFF5A1F));
        // Just above the bar; the caption is a note (font B of the language) and is set when the
        // resources are handed over.
        ui::Text* caption = scene::Text(w, "TextWaitAMoment", canvas, "", {}, 26);
        scene::Place(caption->gameObject(), {0.5f, 0}, {0, 196}, {440, 40});
        caption->fontRole = 'B';
        caption->color = Color::Hex(0x1B2430);
        lists->textWaitAMoment = caption;
        GameObject* debugText = scene::Object(w, "TextDebug", canvas, {-200, 380, 0}, false);
        auto* debug = canvas->AddComponent<DebugController>();
        debug->textDebug = debugText->AddComponent<ui::Text>();

        auto* loader = scene::Object(w, "LoadController", nullptr)->AddComponent<LoadController>();
        loader->poolTerrains = poolObject;
        loader->poolOthers = others;
        loader->imgProgress = bar;
        bar->color = loader->colorStart;
        loader->effectPanel = BuildLoadingView(w, *bar);
        pages::AddReminder(w);

        if (!services.Require<ITexts>("Loading")) std::abort();
    });
}

}  // namespace qr
