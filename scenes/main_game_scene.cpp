// The main scene "MainGame": the main camera with the main screen controller and the track streamer, the
// menu and in-run UI, the panels and dialogs, and the templates the main screen instantiates.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/io/paths.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/main_screen_link.h"
#include "game/core/page_main_game.h"
#include "game/core/run_end.h"
#include "game/economy/button_item_buy.h"
#include "game/host/ad_controller.h"
#include "game/host/purchaser.h"
#include "game/l10n/language_looks.h"
#include "game/l10n/message_setting.h"
#include "game/runner/camera_controller.h"
#include "game/runner/change_height_fog.h"
#include "game/runner/curved_controller.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/rotate_sky_box.h"
#include "game/services/avatar_pictures.h"
#include "game/services/get_country_player.h"
#include "game/services/load_list_enemy.h"
#include "game/state/modules.h"
#include "game/state/pages.h"
#include "game/state/scene_components.h"
#include "game/state/services.h"
#include "game/state/video_rewards.h"
#include "game/track/particle_helpers.h"
#include "game/track/terrain_controller.h"
#include "game/track/track_content.h"
#include "scenes/art/effect_art.h"
#include "scenes/art/mission_art.h"
#include "scenes/art/page_sprites.h"
#include "scenes/art/scene_look.h"
#include "scenes/art/sprite_art.h"
#include "scenes/art/track_art.h"
#include "scenes/balloon_ride_scene.h"
#include "scenes/characters/character_templates.h"
#include "scenes/characters/prop_looks.h"
#include "scenes/game_scenes.h"
#include "scenes/game_sounds.h"
#include "scenes/leaderboard_lists.h"
#include "scenes/mission_boxes.h"
#include "scenes/pages/main_screen_ui.h"
#include "scenes/pages/menu_buttons.h"
#include "scenes/pages/menu_dialogs.h"
#include "scenes/pages/pages.h"
#include "scenes/race/race_scene.h"
#include "scenes/scene_services.h"
#include "scenes/social_boxes.h"
#include "scenes/stand_ins.h"
#include "scenes/touch_area.h"
#include "scenes/track/track_templates.h"
#include "scenes/ui_builder.h"
#include "scenes/ui_dialogs.h"
#include "scenes/ui_settings.h"

namespace qr {
namespace {

// Length of the main screen's "TriPlay" transition; its end starts the run.
constexpr float kTransitionPlaySeconds = 0.5f;

// The run camera: its follow offset and angles from the hero, and the opening fly-down it rests after.
constexpr Vec3 kCameraPoint{0, 6.8f, -12};
constexpr Vec3 kCameraAngle{14, 0, 0};
constexpr float kCameraOpeningSeconds = 1.6f;

// The main camera's drawing, follow, fog and sky components, the rig's opening animation (the camera's
// own animator, on the rig so the main screen's own triggers on the camera object stay with the main
// screen) and the world-bend object with the bounds of its walk, which it returns.
GameObject* BuildCameraRig(World& w, GameObject& parentCam, GameObject& mainCamera) {
    RenderSettings& look = w.System<RenderSystem>().settings();
    art::ApplySceneLook(look, art::TrackScene::city);
    auto* camera = mainCamera.AddComponent<Camera>();
    camera->farClipPlane = 220;
    auto* follow = mainCamera.AddComponent<CameraController>();
    GameServices::Of(w).Provide<IFollowCamera>(*follow);
    follow->originPoint = kCameraPoint;
    follow->originAngle = kCameraAngle;
    auto* fog = mainCamera.AddComponent<ChangeHeightFog>();
    fog->fogOrigin = {look.fog.start, look.fog.end};
    mainCamera.AddComponent<RotateSkyBox>();
    mainCamera.transform()->SetLocalPositionAndRotation(kCameraPoint, Quat::Euler(kCameraAngle));

    auto opening = std::make_shared<AnimatorController>();
    opening->AddState("CameraOpening", MakeClip("CameraOpening", WrapMode::Once, [](AnimationClip& c) {
                          c.TweenPosition("MainCamera", {0, 22, -34}, kCameraPoint, kCameraOpeningSeconds,
                                          Ease::InOutQuad)
                              .TweenEulerRotation("MainCamera", {32, 0, 0}, kCameraAngle,
                                                  kCameraOpeningSeconds, Ease::InOutQuad);
                      }));
    opening->AddState(CameraController::kRestingState);
    opening->AddTransition("CameraOpening", CameraController::kRestingState).AtExitTime(1);
    auto* animator = parentCam.AddComponent<Animator>();
    animator->SetController(opening);
    follow->animatorCamera = animator;

    GameObject* curved = scene::Object(w, "CurvedWorld", nullptr);
    auto* bend = curved->AddComponent<CurvedController>();
    bend->maxXBend = 0.0016f;
    bend->minXBend = -0.0016f;
    bend->maxYBend = 0.0006f;
    bend->minYBend = -0.0012f;
    bend->maxXBias = 24;
    bend->minXBias = 6;
    bend->maxYBias = 24;
    bend->minYBias = 6;
    bend->speedXBend = bend->speedYBend = {-0.00001f, 0.00001f};
    bend->speedXBias = bend->speedYBias = {-0.08f, 0.08f};
    look.bend.bendX = 0.0008f;
    look.bend.bendY = -0.0004f;
    look.bend.biasX = look.bend.biasY = 12;
    return curved;
}

void BuildBuyButton(GameObject& root) {
    World& w = root.world();
    auto* item = root.AddComponent<ButtonItemBuy>();
    root.AddComponent<ui::Image>()->sprite = "ButtonItemBuy";
    Ref<ButtonItemBuy> itemRef(item);
    root.AddComponent<ui::Button>()->AddListener([itemRef] {
        if (itemRef) itemRef->ClickButton();
    });
    root.AddComponent<TransitionStandIn>();
    scene::Image(w, "Icon", &root, "");
    scene::Text(w, "Number", &root, "0", {40, -30, 0}, 22);
    ui::Image* lock = scene::Image(w, "IconLock", &root, "IconLock");
    lock->SetEnabled(false);
    scene::Object(w, "Lock", lock->gameObject(), {}, false);
    scene::StyleBuyButton(root);
}

void BuildItemPanel(GameObject& root) {
    World& w = root.world();
    root.AddComponent<TransitionStandIn>();
    scene::Image(w, "Icon", &root, "");
    scene::Image(w, "RunTime", &root, "RunTime")->fillMethod = ui::FillMethod::Radial360;
    scene::Text(w, "Number", &root, "", {30, -20, 0}, 20);
}

}  // namespace

void RegisterMainGameTemplates(World& world) {
    characters::RegisterCharacterTemplates(world);
    characters::RegisterPropTemplates(world);
    world.RegisterPrefab("PanelShowBuyItems", BuildBuyButton);
    race_scene::RegisterRaceTemplates(world);
    pages::RegisterPageTemplates(world);
    dialogs::RegisterDialogTemplates(world);
    dialogs::RegisterLanguageLineTemplate(world);
    missions_scene::RegisterMissionTemplates(world);
    leaderboard_scene::RegisterLeaderboardTemplates(world);
    balloon_scene::RegisterBalloonTemplates(world);
    world.RegisterPrefab("PanelShowEatItemsLeft", [](GameObject& root) {
        BuildItemPanel(root);
        scene::StyleItemPanel(root, true);
    });
    world.RegisterPrefab("PanelShowEatItemsRight", [](GameObject& root) {
        BuildItemPanel(root);
        scene::StyleItemPanel(root, false);
    });
    world.RegisterPrefab("PanelEffectAddPoint", [](GameObject& root) {
        scene::Text(root.world(), "TextXPoint", &root, "+0", {}, 30);
        scene::StyleAddPointPopup(root);
    });
    // The score-passed effect: the rival (or best score) just passed, with a fanfare; it removes itself.
    world.RegisterPrefab("EffectAvatar", [](GameObject& root) {
        World& w = root.world();
        scene::Place(&root, {0.5f, 0.5f}, {}, {220, 64});
        scene::Place(scene::Image(w, "Avatar", &root, "IconAvatarNull")->gameObject(), {0, 0.5f}, {32, 0},
                     {56, 56});
        ui::Text* name = scene::Text(w, "TextHighScore", &root, "", {}, 24);
        scene::Place(name->gameObject(), {0, 0.5f}, {140, 0}, {150, 40});
        name->color = Color::Hex(0xFFD34D);
        name->shadowColor = Color(0, 0, 0, 0.6f);
        auto* fanfare = root.AddComponent<DestroyParticle>();
        fanfare->sound = Modules::sounds.audioBonusText;
        fanfare->timeMore = 1.0f;
    });
}

void RegisterMainGameScene(World& world) {
    world.RegisterScene("MainGame", [](World& w) {
        Modules::world = &w;
        ApplyLanguageToCanvas(w);  // the fonts and shaping of the saved language
        GameServices& services = ProvideCommonServices(w);
        InstallGameSounds(w);
        // The resource list of the loading scene names the characters; a main scene loaded on its own
        // (tests, tools) gets the built-in ones.
        if (Modules::scene.listHeroUse.empty()) Modules::scene.listHeroUse = {"Hero001"};
        if (Modules::scene.listSkisUse.empty()) Modules::scene.listSkisUse = {"Skis001"};
        if (Modules::scene.iconHeadStart.empty()) Modules::scene.iconHeadStart = "IconHeadStart";
        if (Modules::scene.iconScoreBooster.empty()) Modules::scene.iconScoreBooster = "IconScoreBooster";
        if (Modules::scene.iconAvatarNull.empty()) Modules::scene.iconAvatarNull = "IconAvatarNull";
        missions_scene::FillMissionCatalogue(Modules::scene);
        services.Provide<IImageLoader>(w.System<AvatarPictures>());
        if (Modules::scene.listIconItem.empty()) Modules::scene.listIconItem = art::kTimerPanelIcons;
        if (Modules::scene.listIconBonus.empty()) Modules::scene.listIconBonus = art::kRewardIcons;

        // World roots: the camera rig, the run's container and the other pages' containers.
        GameObject* parentCam = scene::Object(w, "ParentCam", nullptr);
        GameObject* containMainGame = scene::Object(w, "ContainMainGame", nullptr);
        AttachCheckActiveMain(*containMainGame);
        GameObject* containHeroConstruct = scene::Object(w, "ContainHeroConstruct", nullptr, {}, false);
        GameObject* containAchievement = scene::Object(w, "ContainAchievement", nullptr, {}, false);
        GameObject* containShopItem = scene::Object(w, "ContainShopItem", nullptr, {}, false);
        GameObject* containHighScore = scene::Object(w, "ContainHighScore", nullptr, {}, false);
        GameObject* containOpenBox = scene::Object(w, "ContainOpenBox", nullptr, {}, false);

        // The main camera carries the streamer, the camera and mission controllers and the main screen.
        GameObject* mainCamera = scene::Object(w, "MainCamera", parentCam, {0, 7, -12});
        auto* terrain = mainCamera->AddComponent<TerrainController>();
        if (const TrackContent* content = LoadedTrackContent())
            ConfigureTerrainController(*terrain, *content);
        GameObject* curvedWorld = BuildCameraRig(w, *parentCam, *mainCamera);
        balloon_scene::ProvideBalloonRide(w, *mainCamera);
        auto* transitions = mainCamera->AddComponent<TransitionStandIn>();
        auto* page = mainCamera->AddComponent<PageMainGame>();
        Ref<PageMainGame> pageRef(page);
        auto* runEnd = mainCamera->AddComponent<RunEnd>();
        runEnd->page = pageRef;
        services.Provide<IRunEnd>(*runEnd);
        // The score server's side of the main screen: the player's country first, then the rivals to beat.
        mainCamera->AddComponent<GetCountryPlayer>();
        services.Provide<IRivals>(*mainCamera->AddComponent<LoadListEnemy>());
        auto* mainScreen = mainCamera->AddComponent<MainScreenLink>();
        mainScreen->page = pageRef;
        services.Provide<IMainScreen>(*mainScreen);
        // The bridge to the application that hosts the game, and the video packs it pays.
        GameObject* hostObject = scene::Object(w, "AndroidObj", nullptr);
        auto* host = hostObject->AddComponent<ADController>();
        services.Provide<IHostCalls>(*host);
        auto* purchaser = hostObject->AddComponent<Purchaser>();
        purchaser->productIAP = {
            {"Coins", "quillrun.video.coin", ModificationType::Coin, 0, Purchaser::kCoinsPerPack, "IconCoin",
             ""},
            {"Keys", "quillrun.video.key", ModificationType::Key, 0, Purchaser::kKeysPerPack, "IconKey", ""},
        };
        services.Provide<IVideoRewards>(*purchaser);
        transitions->transitions["TriPlay"] = {kTransitionPlaySeconds, [pageRef] {
                                                   if (pageRef) pageRef->StartMainGame();
                                               }};
        transitions->transitions["TriReset"] = {0, nullptr};

        page->parentCam = parentCam;
        page->containMainGame = containMainGame;
        page->containHeroConstruct = containHeroConstruct;
        page->containAchievement = containAchievement;
        page->containShopItem = containShopItem;
        page->containHighScore = containHighScore;
        page->containOpenBox = containOpenBox;
        pages::BuildShopPage(w, *containShopItem, *purchaser);
        pages::BuildCharactersPage(w, *containHeroConstruct);
        pages::BuildHighScorePage(w, *containHighScore);
        pages::BuildResultsPage(w, *containAchievement);
        pages::BuildMysteryBoxPage(w, *containOpenBox);
        page->enemyLeft = "EnemyLeft";
        page->policeCar = "PoliceCar";
        page->pointPoliceCar = {3, 0, -8};
        page->pointStartEnemyLeft = {-1.5f, 0, -3};
        page->pointStartEnemyRight = {1.5f, 0, -3};
        page->panelShowBuyItems = "PanelShowBuyItems";
        page->panelShowEatItemsLeft = "PanelShowEatItemsLeft";
        page->panelShowEatItemsRight = "PanelShowEatItemsRight";
        page->panelEffectAddPoint = "PanelEffectAddPoint";
        page->parSpeedFly = scene::Object(w, "ParSpeedFly", mainCamera, {0, 0, 5});
        art::DressSpeedLines(*page->parSpeedFly);
        page->parReborn = scene::Object(w, "ParReborn", containMainGame, {}, false);
        art::DressRevival(*page->parReborn);
        page->parSkisCollider = scene::Object(w, "ParSkisCollider", containMainGame, {}, false);
        art::DressBoardHit(*page->parSkisCollider);
        // The power-up props: each reference is named after the template the hero attaches (prop_looks).
        page->itemShoeLeft = scene::Object(w, "ItemShoeLeft", containMainGame, {}, false);
        page->itemShoeRight = scene::Object(w, "ItemShoeRight", containMainGame, {}, false);
        page->itemMagnet = scene::Object(w, "ItemMagnet", containMainGame, {}, false);
        page->itemRocket = scene::Object(w, "ItemRocket", containMainGame, {}, false);
        page->itemCable = scene::Object(w, "ItemCable", containMainGame, {}, false);

        // The canvas: menu, HUD, panels, dialogs, and the touch area beneath them all.
        GameObject* canvas = scene::Object(w, "Canvas", nullptr);
        auto* touch = scene::Object(w, "TouchArea", canvas)->AddComponent<ScreenTouchArea>();
        touch->page = page;

        GameObject* menu = scene::Object(w, "ContainUIMenu", canvas);
        page->containUIMenu = menu;
        // The tap-to-play control covers the screen; buttons above it are hit first by the canvas.
        ui::Button* tapToPlay = scene::Button(w, "ButtonTapToPlay", menu, [pageRef] {
            if (pageRef) pageRef->ClickPlayGame(true);
        });
        touch->overlayButtons.push_back(tapToPlay);
        page->textTapToPlay =
            scene::Text(w, "TextTapToPlay", tapToPlay->gameObject(), "TAP TO PLAY", {0, -250, 0}, 36);
        scene::Button(w, "ButtonSetting", menu,
                      [pageRef] {
                          if (pageRef) pageRef->ButtonSettingClick();
                      },
                      "", {200, 360, 0});
        GameObject* parentSkis = scene::Object(w, "ParentSkis", menu, {-160, 360, 0});
        GameObject* parentKey = scene::Object(w, "ParentKey", menu, {-40, 360, 0});
        page->parentSkis = parentSkis;
        page->parentKey = parentKey;
        page->textSkis = scene::Text(w, "TextSkis", parentSkis, "0");
        page->textKey = scene::Text(w, "TextKey", parentKey, "0");
        page->textTotalSkis = scene::Text(w, "TextTotalSkis", menu, "0", {-160, 320, 0});
        page->textTotalKeys = scene::Text(w, "TextTotalKeys", menu, "0", {-40, 320, 0});
        page->butShareVideo =
            scene::Button(w, "ButShareVideo", menu, nullptr, "", {200, 260, 0})->gameObject();

        GameObject* hud = scene::Object(w, "ContainUIPlay", canvas, {}, false);
        page->containUIPlay = hud;
        page->textCoinPlay = scene::Text(w, "TextCoinPlay", hud, "0", {180, 370, 0});
        page->textScorePlay = scene::Text(w, "TextScorePlay", hud, "0", {180, 330, 0});
        page->textXPointPlay = scene::Text(w, "TextXPointPlay", hud, "x1", {90, 330, 0});
        page->buttonPause = scene::Button(w, "ButtonPause", hud,
                                          [pageRef] {
                                              if (pageRef) pageRef->ButtonPauseGameClick();
                                          },
                                          "", {-200, 360, 0})
                                ->gameObject();
        page->containButtonBuy = scene::Object(w, "ContainButtonBuy", hud, {-190, -300, 0});
        page->containMesItems = scene::Object(w, "ContainMesItems", hud, {0, -200, 0});
        page->containEffectAddPoint = scene::Object(w, "ContainEffectAddPoint", hud);
        terrain->effectAvatar = "EffectAvatar";
        terrain->containEffectAvatar = scene::Object(w, "ContainEffectAvatar", hud);
        scene::Place(terrain->containEffectAvatar.Get(), {0.5f, 1}, {0, -220}, {0, 0});

        GameObject* panels = scene::Object(w, "Panels", canvas);
        auto panel = [&](const char* name) { return scene::Object(w, name, panels, {}, false); };
        GameObject* highScoreNow = panel("PanelHighScoreNow");
        scene::Image(w, "Avatar", highScoreNow, "IconAvatarNull");
        scene::Text(w, "TextHighScore", highScoreNow, "", {0, -40, 0}, 20);
        page->panelHighScoreNow = highScoreNow;
        // The distance to the score to beat belongs to its panel: it shows only while the panel does.
        page->textHighScore = scene::Text(w, "TextScoreToBeat", highScoreNow, "", {}, 22);
        GameObject* viewEnemy = panel("PanelViewEnemy");
        scene::Image(w, "Avatar", viewEnemy, "IconAvatarNull");
        scene::Text(w, "TextHighScore", viewEnemy, "", {0, -40, 0}, 20);
        page->panelViewEnemy = viewEnemy;
        GameObject* guide = panel("PanelGameGuide");
        scene::Text(w, "TextGuide", guide, "Swipe left", {0, 100, 0}, 36);
        scene::Image(w, "ArrowGuide", guide, "ArrowGuide");
        scene::Image(w, "IconItemBuy", guide, "IconItemBuy");
        page->panelGameGuide = guide;
        page->panelMissions = panel("PanelMissions");
        page->panelChallenge = panel("PanelChallenge");
        page->panelBonus = panel("PanelBonus");
        dialogs::BuildRewardPanel(w, *page->panelBonus);
        page->panelCrackGlass = panel("PanelCrackGlass");
        page->panelFakeCity = panel("PanelFakeCity");
        page->panelBGEffectBonus = panel("PanelBGEffectBonus");
        balloon_scene::BuildBonusEffectPanel(w, *page->panelBGEffectBonus);
        page->panelTextEffectBonus = panel("PanelTextEffectBonus");
        dialogs::BuildBonusRoadBanner(w, *page->panelTextEffectBonus);
        page->panelTextEffectWinLose = panel("PanelTextEffectWinLose");
        dialogs::BuildWinLoseBanner(w, *page->panelTextEffectWinLose);
        page->parentResultOnline = panel("ParentResultOnline");

        GameObject* dialogs = scene::Object(w, "Dialogs", canvas);
        // Under every dialog and over everything else: an open dialog takes every touch on the screen.
        ui::Button* blocker = scene::Button(w, "DialogBlocker", dialogs, nullptr);
        blocker->GetComponent<ui::Image>()->color = Color(0, 0, 0, 0.35f);
        blocker->gameObject()->SetActive(false);
        touch->dialogBlocker = blocker->gameObject();
        page->mesSaveMeBox = dialogs::BuildSaveMeBox(w, dialogs);
        page->mesNotEnoughKey = dialogs::BuildNotEnoughKeyBox(w, dialogs, pageRef);
        page->bonusFirstBox = dialogs::BuildBonusFirstBox(w, dialogs);
        // Its captions follow a change of language with the main screen's.
        auto textOf = [](GameObject* box, const char* path) {
            Transform* t = box ? box->transform()->Find(path) : nullptr;
            return Ref<ui::Text>(t ? t->gameObject()->GetComponent<ui::Text>() : nullptr);
        };
        page->textTitleBonusFirst = textOf(page->bonusFirstBox.Get(), "TextTitle");
        page->textContentBonusFirst = textOf(page->bonusFirstBox.Get(), "TextContent");
        page->textButtonBonusFirst = textOf(page->bonusFirstBox.Get(), "ButtonOk/Text");
        page->mesCountTime = dialogs::BuildCountTimeBox(w, dialogs);
        page->mesPauseGame = dialogs::BuildPauseBox(w, dialogs, pageRef, page->mesCountTime.Get());
        // The house card the pause advert shows stands over the pause box, under every dialog opened later
        // (the settings box over the pause box covers it).
        host->houseCard = pages::BuildHouseCard(w, dialogs);
        const dialogs::SettingBoxes settingBoxes =
            dialogs::BuildSettingBoxes(w, dialogs, *page, page->mesPauseGame.Get(), curvedWorld);
        page->mesSetting = settingBoxes.settingBox;
        page->listLanguageBox = settingBoxes.languageBox;
        page->getSkisBox = pages::BuildCooldownBox(w, dialogs, true, page->textTotalSkis.Get());
        page->getKeysBox = pages::BuildCooldownBox(w, dialogs, false, page->textTotalKeys.Get());
        missions_scene::BuildMissionsAndChallenges(w, *page, *mainCamera, *dialogs);
        page->rateBox = pages::BuildRateBox(w, dialogs);
        // Sharing, inviting, the profile and the friends list: the boxes, the menu's buttons and the service.
        social_scene::BuildSocial(w, *page, *mainCamera, *dialogs, *menu);
        // The dialogs the host calls show on the desktop: the quit dialog and the video card.
        host->quitBox = pages::BuildQuitBox(w, dialogs);
        host->videoCard = pages::BuildVideoCard(w, dialogs);
        page->otherMessageBoxes = {host->quitBox, host->videoCard};

        // The canvas's look: rects, pictures and fonts over the objects above.
        scene::StyleMainGameCanvas(w, canvas, page);
        // The online race: its room, camera, panel and dialogs (the menu's online button opens its search).
        race_scene::BuildRace(w, *page, *mainCamera, *dialogs);
        pages::WireMenuButtons(w, *menu, *page);
        // The main canvas's menu, HUD and panels go away while another page shows (the touch area stays:
        // it hands every canvas its touches, and gives the main screen none while another page shows).
        auto* follow = containMainGame->AddComponent<pages::MainScreenUi>();
        follow->followers = {menu, hud, panels};

        // Every service the scene's subsystems reach must have a provider by now, and the main screen every
        // object it works on: a scene built without them would run with pieces silently missing.
        bool wired = services.Verify("MainGame");
        for (const std::string& missing : page->MissingWiring()) {
            Log::Error("scene MainGame: the main screen has no ", missing);
            wired = false;
        }
        for (const std::string& missing :
             settingBoxes.settingBox->GetComponent<MessageSetting>()->MissingWiring()) {
            Log::Error("scene MainGame: the settings box has no ", missing);
            wired = false;
        }
        if (!wired) std::abort();
    });
}

namespace {
std::unique_ptr<TrackContent>& TrackContentStore() {
    static std::unique_ptr<TrackContent> content;
    return content;
}
}  // namespace

const TrackContent* LoadedTrackContent() {
    return TrackContentStore().get();
}

void RegisterGameScenes(World& world) {
    art::RegisterGameSprites(world.System<ui::UiSystem>().sprites());
    art::RegisterMissionSprites(world.System<ui::UiSystem>().sprites());
    art::RegisterPageSprites(world.System<ui::UiSystem>().sprites());
    auto content = std::make_unique<TrackContent>();
    std::vector<ContentError> errors;
    const std::filesystem::path dir = Paths::AssetsDir() / "track";
    if (LoadTrackContent(dir.string(), *content, errors)) {
        EnsureTrackLayers();
        RegisterTrackTemplates(world, *content);
        TrackContentStore() = std::move(content);
    } else {
        for (const ContentError& error : errors)
            Log::Error("track content: ", error.ToString());
        Log::Error("track content in ", dir.string(), " could not be read; the track stays empty");
        TrackContentStore().reset();
    }
    RegisterMainGameTemplates(world);
    RegisterMainGameScene(world);
    RegisterLoadingScene(world);
}

}  // namespace qr
