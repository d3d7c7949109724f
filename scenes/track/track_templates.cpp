/*
 * Turns segment descriptions into prefabs and builds the pools the track draws from.
 * RegisterTrackTemplates defines the layers, keeps a copy of the content and registers a builder
 * per segment. When a builder runs, BuildSegment creates the ground, guards, fixed objects,
 * obstacles and coins, then links objects to their alternatives by label. CreateTrackPool lists
 * the same prefab names and ConfigureTerrainController lists scene indices, so all three need the
 * same TrackContent. CreatePoolOthers prepares flying pickups and effects apart from the segments.
 */
#include "scenes/track/track_templates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/track/barrier_controller.h"
#include "game/track/barrier_information.h"
#include "game/track/bonus_road_down.h"
#include "game/track/change_light_fence.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/high_items_controller.h"
#include "game/track/item_information.h"
#include "game/track/never_fall_lift.h"
#include "game/track/play_particle.h"
#include "game/track/terrain_controller.h"
#include "game/track/terrain_information.h"
#include "scenes/art/effect_art.h"
#include "scenes/characters/hero_template.h"
#include "scenes/game_sounds.h"
#include "scenes/track/track_visuals.h"

namespace qr {

namespace {

// Taller than the highest the hero gets without a flight (a super jump from a train's roof).
constexpr float kSideGuardHeight = 16;

// An undefined layer name gives a negative index, which becomes layer 0. EnsureTrackLayers
// therefore has to run before objects are built, or barriers and terrain would share layer 0.
int LayerOf(const char* name) {
    return std::max(0, Layers::NameToLayer(name));
}

// The center is local to the object and the size is the full extent: centre y -0.5 with height 1
// puts the top face at 0, as the ground uses it. A trigger reports contact without blocking
// movement.
BoxCollider* AddBox(GameObject& object, Vec3 center, Vec3 size, bool trigger) {
    auto* box = object.AddComponent<BoxCollider>();
    box->center = center;
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

GameObject* Child(World& world, GameObject& parent, std::string name, Vec3 local = Vec3::Zero()) {
    GameObject* child = world.CreateObject(std::move(name), parent.transform());
    child->transform()->SetLocalPosition(local);
    return child;
}

TrackVisualKind BarrierVisual(const TrackObjectSpec& o) {
    if (o.kind == TrackObjectKind::train) return TrackVisualKind::train;
    if (o.kind == TrackObjectKind::ramp) return TrackVisualKind::ramp;
    switch (o.shape) {
        case BarrierShape::jump:
            return TrackVisualKind::barrierJump;
        case BarrierShape::roll:
            return TrackVisualKind::barrierRoll;
        case BarrierShape::block:
            return TrackVisualKind::barrierBlock;
        case BarrierShape::slow:
            return TrackVisualKind::barrierSlow;
    }
    return TrackVisualKind::barrierBlock;
}

// Segment-local z of a point measured from the near end.
float LocalZ(const SegmentSpec& s, float z) {
    // Segments are centred on their root: in a 40-unit segment z 0 becomes -20 and z 30 becomes
    // 10.
    return z - 0.5f * s.length;
}

// Builds a barrier as a root that carries the BarrierController and a child that carries the
// collider and the look. The spec's z is the near end, so half the length is added: a 12-unit
// train at z 10 in a 40-unit segment gets its root at -4.
GameObject* BuildBarrier(World& world, GameObject& parent, const SegmentSpec& s, const TrackObjectSpec& o) {
    GameObject* root = Child(world, parent, o.kind == TrackObjectKind::train ? "Train" : "Barrier",
                             Vec3(o.x(), 0, LocalZ(s, o.z + 0.5f * o.length)));
    auto* barrier = root->AddComponent<BarrierController>();
    barrier->lengthBarrier = o.length;
    barrier->percentShow = o.percentShow;
    barrier->speedMove = o.speedMove;
    barrier->percentPlay = o.percentPlay;
    GameObject* part = Child(world, *root, "Part");
    part->SetLayer(LayerOf("TPW-Barrier"));
    const float bottom = o.Bottom(), top = o.Top();
    // The box spans bottom to top, so a part with bottom 1 and top 3 is centred at height 2 and
    // leaves room beneath it.
    AddBox(*part, Vec3(0, 0.5f * (bottom + top), 0), Vec3(4, top - bottom, o.length), false);
    auto* info = part->AddComponent<BarrierInformation>();
    info->typeBarrier = o.typeBarrier;
    info->typeFalling = o.typeFalling;
    info->supportSkis = o.supportSkis;
    info->parentBarrier = root;
    // A "never fall" part is run onto: a ramp lifts the hero along its slope, others by a step.
    if (o.typeBarrier == TypeBarrier::neverFall)
        part->AddComponent<NeverFallLift>()->slope = o.kind == TrackObjectKind::ramp;
    AttachTrackVisuals(*part, BarrierVisual(o));
    if (o.kind == TrackObjectKind::train) {
        GameObject* lights = Child(world, *root, "Lights", Vec3(0, 2, -0.5f * o.length));
        lights->SetActive(false);
        barrier->listLights = lights;
        barrier->audioHorn = GameSound("Horn");  // sounded as it comes at the hero's lane
        // A train's roof can be run on: it never stops the hero from above.
        GameObject* roof = Child(world, *root, "Roof");
        roof->SetLayer(LayerOf("TPW-Barrier"));
        // A slab 0.1 thick whose upper face lies at the train's top, hence a centre half that
        // thickness lower. It needs its own BarrierInformation, because the train part keeps the
        // type from the spec.
        AddBox(*roof, Vec3(0, top - 0.05f, 0), Vec3(4, 0.1f, o.length), false);
        roof->AddComponent<BarrierInformation>()->typeBarrier = TypeBarrier::neverFall;
        roof->GetComponent<BarrierInformation>()->parentBarrier = root;
        roof->AddComponent<NeverFallLift>();  // the step from a ramp's top onto the roof
    }
    return root;
}

// A pickup's z is a point, so no half length is added. Its root sits 1 above the given y, and the
// 2-unit-high trigger thus reaches from y to y + 2.
GameObject* BuildPickup(World& world, GameObject& parent, const SegmentSpec& s, const TrackObjectSpec& o) {
    GameObject* root = Child(world, parent, "Pickup", Vec3(o.x(), o.y + 1.0f, LocalZ(s, o.z)));
    auto* item = root->AddComponent<ItemInformation>();
    item->typeItem = o.item;
    item->percentShow = o.percentShow;
    item->heightItem = o.heightItem;
    AddBox(*root, Vec3::Zero(), Vec3(2, 2, 1), true);
    GameObject* mesh = Child(world, *root, "Mesh");
    item->meshShow = mesh;
    AttachTrackVisuals(*mesh, o.item == TypeItems::coin ? TrackVisualKind::coin : TrackVisualKind::pickup);
    return root;
}

// The row object stands at the first coin's z and holds the settings of the whole row, such as its
// percentage and its alternative. The coins are children with their own trigger boxes. A count of
// 0 leaves an empty row.
GameObject* BuildCoinRow(World& world, GameObject& group, const SegmentSpec& s, const TrackObjectSpec& o) {
    GameObject* row = Child(world, group, "CoinRow", Vec3(o.x(), 0, LocalZ(s, o.z)));
    auto* item = row->AddComponent<ItemInformation>();
    item->typeItem = TypeItems::coin;
    item->percentShow = o.percentShow;
    item->heightItem = o.heightItem;
    for (int i = 0; i < o.count; ++i) {
        float y = o.pattern == CoinPattern::roof ? 6.0f : o.y + 1.0f;
        // Half a sine wave along the row: with 5 coins and height 4 the additions are 0, 2.83, 4,
        // 2.83 and 0. A single coin is excluded, since count - 1 would divide by zero.
        if (o.pattern == CoinPattern::arc && o.count > 1)
            y += o.arcHeight * std::sin(kPi * static_cast<float>(i) / static_cast<float>(o.count - 1));
        GameObject* coin = Child(world, *row, "Coin", Vec3(0, y, static_cast<float>(i) * o.step));
        coin->AddComponent<ItemInformation>()->typeItem = TypeItems::coin;
        AddBox(*coin, Vec3::Zero(), Vec3(1, 1, 1), true);
        AttachTrackVisuals(*coin, TrackVisualKind::coin);
    }
    return row;
}

// Builds what stays with the segment. Nothing is returned, so such an object takes part in no
// label linking even if its spec has a label.
void BuildStatic(World& world, GameObject& parent, const SegmentSpec& s, const TrackObjectSpec& o) {
    switch (o.kind) {
        case TrackObjectKind::wall: {
            // The wall is centred on the ground's edge at 8.5, so its inner face is at 8 and half
            // its thickness lies outside.
            GameObject* wall = Child(world, parent, o.leftSide ? "WallLeft" : "WallRight",
                                     Vec3(o.leftSide ? -8.5f : 8.5f, 0, LocalZ(s, o.z + 0.5f * o.length)));
            wall->SetLayer(LayerOf("TPW-Barrier"));
            // Drawn 8 high; it stops the hero as high as a side guard does.
            AddBox(*wall, Vec3(0, 0.5f * kSideGuardHeight, 0), Vec3(1, kSideGuardHeight, o.length), false);
            auto* info = wall->AddComponent<BarrierInformation>();
            info->isWallLeft = o.leftSide;
            info->isWallRight = !o.leftSide;
            info->supportSkis = o.supportSkis;
            info->neverDestroy = true;
            AttachTrackVisuals(*wall, TrackVisualKind::wall);
            break;
        }
        case TrackObjectKind::roof: {
            GameObject* roof =
                Child(world, parent, "Roof", Vec3(0, o.y + 0.5f, LocalZ(s, o.z + 0.5f * o.length)));
            roof->SetLayer(LayerOf("TPW-Terrain"));
            AddBox(*roof, Vec3::Zero(), Vec3(17, 1, o.length), false);
            AttachTrackVisuals(*roof, TrackVisualKind::roof);
            break;
        }
        case TrackObjectKind::platform: {
            GameObject* holder =
                Child(world, parent, "Platform", Vec3(o.x(), 0, LocalZ(s, o.z + 0.5f * o.length)));
            GameObject* slab = Child(world, *holder, "Slab");
            slab->SetLayer(LayerOf("TPW-Terrain"));
            AddBox(*slab, Vec3(0, -0.5f, 0), Vec3(4.5f, 1, o.length), false);
            // For a platform percentShow is not about appearing: it is passed on as the sinking
            // part's percentPlay. At 0 the slab gets no such component.
            if (o.percentShow > 0) {
                auto* sink = slab->AddComponent<BonusRoadDown>();
                sink->parentTran = holder;
                sink->percentPlay = o.percentShow;
            }
            AttachTrackVisuals(*slab, TrackVisualKind::platform);
            break;
        }
        case TrackObjectKind::light: {
            GameObject* light =
                Child(world, parent, "SignalLight", Vec3(o.lane < 0 ? -7.5f : 7.5f, 0, LocalZ(s, o.z)));
            auto* fence = light->AddComponent<ChangeLightFence>();
            fence->lightRed = "LightRed";
            fence->lightGreen = "LightGreen";
            fence->lightYellow = "LightYellow";
            fence->surface = light;
            AttachTrackVisuals(*light, TrackVisualKind::light);
            break;
        }
        default:
            break;
    }
}

// The stretches of one side of a segment that no authored wall covers, as (near z, far z).
std::vector<std::pair<float, float>> UnwalledStretches(const SegmentSpec& s, bool leftSide) {
    std::vector<std::pair<float, float>> walls;
    // Walls marked as alternatives are left out, so a guard is built where they stand.
    for (const TrackObjectSpec& o : s.objects)
        if (o.kind == TrackObjectKind::wall && o.leftSide == leftSide && !o.instead)
            walls.emplace_back(o.z, o.farZ());
    // The sweep below needs the walls by near end. In a 40-unit segment, walls from 5 to 15 and
    // from 10 to 20 leave 0 to 5 and 20 to 40; no walls leave the full length.
    std::sort(walls.begin(), walls.end());
    std::vector<std::pair<float, float>> open;
    float from = 0;
    for (const auto& [near, far] : walls) {
        if (near > from + 1e-3f) open.emplace_back(from, near);
        // The maximum keeps a short wall inside a longer one from moving the mark back. Gaps up to
        // 0.001 are dropped, so rounding adds no sliver of a guard.
        from = std::max(from, far);
    }
    if (from < s.length - 1e-3f) open.emplace_back(from, s.length);
    return open;
}

// Where no wall stands, a guard at the kerb keeps the hero on the track: an outward swipe from an outer
// lane meets it as it would a wall (a stumble and a bounce back), and a jump cannot clear it. The railing
// on the kerb that marks it is part of the ground's look.
void BuildSideGuards(World& world, GameObject& parent, const SegmentSpec& s) {
    for (bool left : {true, false})
        for (const auto& [near, far] : UnwalledStretches(s, left)) {
            GameObject* guard = Child(world, parent, left ? "GuardLeft" : "GuardRight",
                                      Vec3(left ? -8.5f : 8.5f, 0, LocalZ(s, 0.5f * (near + far))));
            guard->SetLayer(LayerOf("TPW-Barrier"));
            AddBox(*guard, Vec3(0, 0.5f * kSideGuardHeight, 0), Vec3(1, kSideGuardHeight, far - near), false);
            auto* info = guard->AddComponent<BarrierInformation>();
            info->isWallLeft = left;
            info->isWallRight = !left;
            info->neverDestroy = true;
        }
}

// Fills one segment instance. The containers are made even when nothing goes into them, so the
// TerrainInformation fields for them are set whatever the spec holds.
void BuildSegment(World& world, GameObject& root, const SegmentSpec& s) {
    root.SetName("Segment " + s.code);
    auto* info = root.AddComponent<TerrainInformation>();
    info->codeTerrain = s.code;
    info->lengthTerrain = s.length;
    info->listTerrainRan = s.alternatives;
    info->percentRan = s.percentRan;
    info->supportMenu = s.supportMenu;
    if (s.ground) {
        GameObject* ground = Child(world, root, "Ground");
        ground->SetLayer(LayerOf("TPW-Terrain"));
        AddBox(*ground, Vec3(0, -0.5f, 0), Vec3(17, 1, s.length), false);
        AttachTrackVisuals(*ground, TrackVisualKind::ground);
    }
    GameObject* statics = Child(world, root, "Static");
    if (s.ground) BuildSideGuards(world, *statics, s);
    GameObject* displays = Child(world, root, "Displays");
    GameObject* insteads = Child(world, root, "Insteads");
    GameObject* coinDisplays = Child(world, root, "CoinDisplays");
    GameObject* coinInsteads = Child(world, root, "CoinInsteads");
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->coinDisplays = coinDisplays;
    info->coinInsteads = coinInsteads;
    GameObject* coinDisplayGroup = Child(world, *coinDisplays, "Group");
    GameObject* coinInsteadGroup = Child(world, *coinInsteads, "Group");

    std::map<std::string, GameObject*> labelled;
    // Linking waits until all objects exist, because a spec may name an alternative that comes
    // later in the list. The stored pointers refer to s.objects, which does not change here.
    std::vector<std::pair<GameObject*, const TrackObjectSpec*>> built;
    for (const TrackObjectSpec& o : s.objects) {
        GameObject* object = nullptr;
        switch (o.kind) {
            case TrackObjectKind::barrier:
            case TrackObjectKind::train:
            case TrackObjectKind::ramp:
                object = BuildBarrier(world, o.instead ? *insteads : *displays, s, o);
                break;
            case TrackObjectKind::pickup:
                object = BuildPickup(world, o.instead ? *insteads : *displays, s, o);
                break;
            case TrackObjectKind::coins:
                object = BuildCoinRow(world, o.instead ? *coinInsteadGroup : *coinDisplayGroup, s, o);
                break;
            default:
                BuildStatic(world, *statics, s, o);
                break;
        }
        if (!object) continue;
        // Only alternatives can be linked to. If two carry one label, the later takes it.
        if (o.instead) labelled[o.label] = object;
        built.emplace_back(object, &o);
    }
    // An empty or unknown label leaves objectOther unset. Barrier roots have the one component,
    // pickups and coin rows the other, so a link sets one field.
    for (auto& [object, spec] : built) {
        if (spec->other.empty()) continue;
        auto it = labelled.find(spec->other);
        if (it == labelled.end()) continue;
        if (auto* barrier = object->GetComponent<BarrierController>()) barrier->objectOther = it->second;
        if (auto* item = object->GetComponent<ItemInformation>()) item->objectOther = it->second;
    }
}

}  // namespace

// Registration and the pool both take the name from here; a different spelling in either would
// leave the pool asking for an unregistered prefab.
std::string SegmentPrefabName(const std::string& code) {
    return "Segment/" + code;
}

void EnsureTrackLayers() {
    const char* names[] = {"TPW-Hero", "TPW-Barrier", "TPW-Terrain"};
    // The search starts at 8 and goes on from the last index given. With 8 already named, the
    // three layers get 9, 10 and 11; names defined before keep their number.
    int next = 8;
    for (const char* name : names) {
        if (Layers::NameToLayer(name) >= 0) continue;
        while (next < Layers::kCount && !Layers::LayerToName(next).empty())
            ++next;
        Layers::Define(next, name);
    }
}

void RegisterTrackTemplates(World& world, const TrackContent& content) {
    EnsureTrackLayers();
    // The builders run after this call has returned, so they share one copy of the content. That
    // keeps the spec pointers valid when the caller's content is gone, while the world is held by
    // reference and must outlive its prefabs.
    auto shared = std::make_shared<TrackContent>(content);
    for (const SegmentSpec& segment : shared->segments) {
        const SegmentSpec* spec = &segment;
        world.RegisterPrefab(SegmentPrefabName(segment.code),
                             [shared, spec, &world](GameObject& root) { BuildSegment(world, root, *spec); });
    }
}

GameObject* CreateTrackPool(World& world, const TrackContent& content) {
    GameObject* pool = world.CreateObject("PoolTerrains");
    auto* builder = pool->AddComponent<CreatePoolTerrains>();
    for (const SegmentSpec& s : content.segments)
        builder->listTypeTerrain.push_back({s.code, SegmentPrefabName(s.code)});
    for (const SceneSpec& scene : content.scenes)
        builder->listSceneTerrain.emplace_back(scene.codes);
    world.DontDestroyOnLoad(pool);
    return pool;
}

// Builds the objects used outside the segments under one parent: as many coins as flyingCoins
// says, one pickup for each listed power-up, and three effect pools. The parent is kept across
// scene loads, and its children with it.
GameObject* CreatePoolOthers(World& world, int flyingCoins) {
    GameObject* others = world.CreateObject("PoolOthers");
    auto* spawner = others->AddComponent<HighItemsController>();
    spawner->heighItems = kFlightPickupHeight;
    auto pickup = [&](const char* name, TypeItems kind) {
        GameObject* item = world.CreateObject(name, others->transform());
        auto* info = item->AddComponent<ItemInformation>();
        info->typeItem = kind;
        info->heightItem = true;
        AddBox(*item, Vec3::Zero(), Vec3(2, 2, 1), true);
        GameObject* mesh = world.CreateObject("Mesh", item->transform());
        info->meshShow = mesh;
        AttachTrackVisuals(*mesh, kind == TypeItems::coin ? TrackVisualKind::coin : TrackVisualKind::pickup);
        item->SetActive(false);
        return item;
    };
    for (int i = 0; i < flyingCoins; ++i)
        spawner->listCoins.emplace_back(pickup("FlyingCoin", TypeItems::coin));
    const TypeItems powerUps[] = {TypeItems::sneaker,   TypeItems::magnet,    TypeItems::jetpack,
                                  TypeItems::xpoint,    TypeItems::hoverbike, TypeItems::key,
                                  TypeItems::mysteryBox};
    for (TypeItems kind : powerUps)
        spawner->listItems.emplace_back(pickup("FlyingItem", kind));
    // The pickup effects: a sound (a coin's rises in pitch along a row) and the particles of their children.
    PlayParticle::startChildEffects = &art::StartChildEffects;
    // Fills one pool with count effects of half a second. The dress function adds the look; a null
    // sound leaves audioPlay unset, as for ParCoins.
    auto effects = [&](const char* name, std::vector<Ref<GameObject>>& pool, int count,
                       void (*dress)(GameObject&), const char* sound) {
        for (int i = 0; i < count; ++i) {
            GameObject* effect = world.CreateObject(name, others->transform());
            auto* play = effect->AddComponent<PlayParticle>();
            play->durationEffect = 0.5f;
            if (sound) play->audioPlay = GameSound(sound);
            dress(*effect);
            pool.emplace_back(effect);
        }
    };
    effects("ParCoins", spawner->listParCoins, HighItemsController::kCoinEffects, &art::DressCoinAppear,
            nullptr);
    effects("ParEatCoins", spawner->listParEatCoins, 8, &art::DressCoinCollect, "EatCoin");
    effects("ParEatItems", spawner->listParEatItems, 3, &art::DressItemCollect, "EatItem");
    world.DontDestroyOnLoad(others);
    return others;
}

void ConfigureTerrainController(TerrainController& controller, const TrackContent& content) {
    // Cleared first, so that configuring again does not list scenes twice.
    controller.listIndexScenesNormal.clear();
    controller.listIndexScenesBonus.clear();
    // An entry is a position in content.scenes, and CreateTrackPool adds its scenes in that same
    // order, so the index fits listSceneTerrain.
    for (std::size_t i = 0; i < content.scenes.size(); ++i)
        (content.scenes[i].bonus ? controller.listIndexScenesBonus : controller.listIndexScenesNormal)
            .push_back(static_cast<int>(i));
    // 40-unit segments: at the starting speed the track passes at about 23 units per second.
    controller.numEditSpeed = 30;
    // The speed climbs through a run: from 0.78 it reaches the top (1.5, 45 units per second) after about
    // seven minutes, a third faster after two.
    controller.stepSpeedMove = 0.005f;
}

}  // namespace qr
