/*
 * Checks the life of objects and components in a World: creation, waking, activation, destruction
 * and scene changes. Most tests attach a Recorder, which writes each hook it receives to a
 * Journal, then compare the lines or their order after a Step. Creation and activation call hooks
 * at once, while Start and the frame hooks wait for Step, so a test clears the journal in between
 * when it wants only the later ones. Destroyed objects vanish from handles immediately, but their
 * memory is released at the end of the frame.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace qr {
namespace {

using testing::Journal;
using testing::Recorder;

TEST(ObjectModel, HandleOfDestroyedObjectIsNullInTheSameFrameAndMemoryGoesAtFrameEnd) {
    World world;
    GameObject* object = world.CreateObject("crate");
    GameObject* child = world.CreateObject("lid", object->transform());
    Ref<GameObject> ref = object;
    Ref<GameObject> childRef = child;
    auto* component = object->AddComponent<Component>();
    Ref<Component> componentRef = component;

    // Destroying the parent takes the child and the components with it, so all three handles turn
    // null before any frame has run.
    world.Destroy(object);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(world.ObjectCount(), 2u) << "memory stays until the frame ends";
    EXPECT_EQ(object->name(), "crate") << "raw pointers stay valid within the frame";

    world.Step(0.02f);
    EXPECT_EQ(world.ObjectCount(), 0u);

    // A new object reusing the slot is not reached through the old handle.
    GameObject* other = world.CreateObject("other");
    // The handle must stay null even if the new object takes over the old one's storage.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(other));
}

TEST(ObjectModel, AwakeRunsInsideInstantiateAfterTheWholeTemplateIsBuilt) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    World world;
    // Stays -1 if Awake never runs, which tells that apart from 0, where it ran without finding
    // its sibling.
    int siblingsSeenInAwake = -1;
    struct Probe : Component {
        int* seen;
        explicit Probe(int* s) : seen(s) {}
        void Awake() override { *seen = gameObject()->GetComponent<Recorder>() != nullptr; }
    };
    // Probe is added before Recorder on purpose: its Awake can find the Recorder only if waking
    // waits for the whole template. The lambda captures the locals by reference, so they must
    // still be alive when the prefab is instantiated.
    world.RegisterPrefab("Hero", [&](GameObject& root) {
        root.AddComponent<Probe>(&siblingsSeenInAwake);
        root.AddComponent<Recorder>(&journal, "root");
        GameObject* child = world.CreateObject("Body", root.transform());
        child->AddComponent<Recorder>(&journal, "child");
        EXPECT_TRUE(journal.lines.empty()) << "nothing wakes while the template is being built";
    });
    GameObject* hero = world.Instantiate("Hero", Vec3{1, 2, 3}, Quat::Identity());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(siblingsSeenInAwake, 1);
    // Each component gets Awake and OnEnable together, and the root's come before the child's.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    EXPECT_EQ(hero->transform()->position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(hero->name(), "Hero");
    // An unregistered prefab name gives null.
    EXPECT_EQ(world.Instantiate("Missing"), nullptr);
}

TEST(ObjectModel, StartRunsOnceBeforeTheFirstUpdateOfAnActiveObject) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    World world;
    GameObject* object = world.CreateObject("a");
    // Deactivated before the component is added, so that Awake is put off rather than called
    // inside AddComponent.
    object->SetActive(false);
    object->AddComponent<Recorder>(&journal, "a");
    world.Step(0.02f);
    EXPECT_EQ(journal.Count("a.Awake"), 0) << "an inactive object does not wake";
    EXPECT_EQ(journal.Count("a.Start"), 0);

    object->SetActive(true);
    world.Step(0.02f);
    // Switching off and on between frames adds one OnDisable and a second OnEnable, but must not
    // bring a second Start.
    object->SetActive(false);
    object->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(journal.Count("a.Start"), 1);
    EXPECT_EQ(journal.Count("a.OnEnable"), 2);
    EXPECT_EQ(journal.Count("a.OnDisable"), 1);
    EXPECT_LT(journal.IndexOf("a.Start"), journal.IndexOf("a.Update"));
    // Start has to precede FixedUpdate as well, which runs earlier in the frame than Update.
    EXPECT_LT(journal.IndexOf("a.Start"), journal.IndexOf("a.FixedUpdate"));
}

TEST(ObjectModel, ActivationChangesReachEveryComponentInTheSubtree) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    World world;
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c", parent->transform());
    child->AddComponent<Recorder>(&journal, "c");
    // Removes the Awake and OnEnable lines from adding the component, so the exact comparison
    // below sees only activation changes.
    journal.lines.clear();

    parent->SetActive(false);
    // activeSelf() is the object's own switch and keeps its value; activeInHierarchy() also needs
    // every ancestor to be active.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(false);  // no change in hierarchy: no callback
    child->SetActive(true);
    parent->SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));

    // Reparenting under an inactive parent hides; a disabled component gets no hooks.
    GameObject* hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    // Moving the child changes its state in the hierarchy from active to inactive, so it gets
    // OnDisable although nobody called SetActive on it.
    child->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(journal.lines.back(), "c.OnDisable");
}

TEST(ObjectModel, ComponentsCanBeRemovedAtRunTime) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    World world;
    GameObject* object = world.CreateObject("a");
    auto* recorder = object->AddComponent<Recorder>(&journal, "a");
    world.Step(0.02f);
    world.Destroy(recorder);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr) << "gone at once for lookups";
    // OnDestroy is called inside Destroy(), not at the end of the frame.
    EXPECT_EQ(journal.lines.back(), "a.OnDestroy");
    journal.lines.clear();
    world.Step(0.02f);
    EXPECT_TRUE(journal.lines.empty()) << "no hook after removal";
    // The component list itself is checked only after a Step, once the frame end has cleaned up.
    EXPECT_TRUE(object->components().empty());
}

TEST(ObjectModel, DisabledComponentGetsNoFrameHooks) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    World world;
    auto* recorder = world.CreateObject("a")->AddComponent<Recorder>(&journal, "a");
    world.Step(0.02f);
    // Disabling comes before the clear, so a line logged by the switch itself does not count as a
    // frame hook.
    recorder->SetEnabled(false);
    journal.lines.clear();
    world.Step(0.02f);
    EXPECT_TRUE(journal.lines.empty());
    recorder->SetEnabled(true);
    world.Step(0.02f);
    // The journal was last cleared before the disabled frame, so the one Update comes from the
    // frame after re-enabling.
    EXPECT_EQ(journal.Count("a.Update"), 1);
}

TEST(ObjectModel, ComponentThatDestroysAnotherDuringUpdateStopsItThisFrame) {
    Journal journal;  // outlives the world, whose teardown still reports hooks
    World world;
    struct Killer : Component {
        Ref<GameObject> victim;
        // Held as a Ref, so it reads null once the victim has been destroyed.
        void Update() override { world().Destroy(victim.Get()); }
    };
    auto* killer = world.CreateObject("killer")->AddComponent<Killer>();
    GameObject* victim = world.CreateObject("victim");
    victim->AddComponent<Recorder>(&journal, "v");
    killer->victim = victim;
    journal.lines.clear();
    world.Step(0.02f);  // the killer updates first (created first)
    // The victim was active and due an Update in this same frame; destroying it has to take effect
    // at once, not from the next frame on.
    EXPECT_EQ(journal.Count("v.Update"), 0);
    EXPECT_EQ(journal.Count("v.OnDestroy"), 1);
}

TEST(ObjectModel, DelayedDestroyWaitsForGameTime) {
    World world;
    GameObject* object = world.CreateObject("popup");
    Ref<GameObject> ref = object;
    world.Destroy(object, 0.5f);
    // 24 * 0.02 = 0.48 s, one step short of the 0.5 s delay.
    for (int i = 0; i < 24; ++i)
        world.Step(0.02f);
    EXPECT_TRUE(ref);
    world.time().SetTimeScale(0);
    // These frames would add 0.2 s of real time and pass the delay if it did not follow game time.
    for (int i = 0; i < 10; ++i)
        world.Step(0.02f);
    EXPECT_TRUE(ref) << "paused game time holds the delay";
    world.time().SetTimeScale(1);
    // The 25th counted step brings game time to 0.50 s, and the object goes.
    world.Step(0.02f);
    EXPECT_FALSE(ref);
}

TEST(ObjectModel, ScenesReplaceRootsExceptKeptOnes) {
    World world;
    world.RegisterScene("Loading", [](World& w) { w.CreateObject("LoadingBar"); });
    world.RegisterScene("MainGame", [](World& w) { w.CreateObject("Hero"); });
    // LoadSceneNow switches inside the call, whereas LoadScene below only asks for a switch that
    // the next Step carries out.
    ASSERT_TRUE(world.LoadSceneNow("Loading"));
    GameObject* pool = world.CreateObject("Pool");
    // Only marked objects outlive the switch. The check on Pool compares pointers, so it must be
    // the same object and not a copy.
    world.DontDestroyOnLoad(pool);
    world.LoadScene("MainGame");
    EXPECT_NE(world.Find("LoadingBar"), nullptr) << "the switch happens at frame end";
    world.Step(0.02f);
    EXPECT_EQ(world.Find("LoadingBar"), nullptr);
    EXPECT_NE(world.Find("Hero"), nullptr);
    EXPECT_EQ(world.Find("Pool"), pool);
    EXPECT_EQ(world.activeScene(), "MainGame");
    // An unregistered scene name is reported as false.
    EXPECT_FALSE(world.LoadSceneNow("Nowhere"));
}

// Families: what a type names, what a derived type inherits or adds, nothing for a plain component.
struct Plain : Component {};
// Each family is one bit, so a type can belong to several at once.
struct Widget : Component {
    static constexpr std::uint32_t kFamilies = 1u << 3;
};
// Names nothing itself and so takes Widget's bit by inheritance.
struct FancyWidget : Widget {};
// Its own kFamilies hides the inherited one, so Widget's bit has to be or-ed back in: 8 | 32 = 40.
struct Clickable : Widget {
    static constexpr std::uint32_t kFamilies = Widget::kFamilies | (1u << 5);
};

TEST(ObjectModel, ComponentsCarryTheFamiliesTheirTypesName) {
    World world;
    GameObject* object = world.CreateObject("Widgets");
    EXPECT_EQ(object->AddComponent<Plain>()->families(), 0u);
    EXPECT_EQ(object->AddComponent<Widget>()->families(), 1u << 3);
    EXPECT_EQ(object->AddComponent<FancyWidget>()->families(), 1u << 3);
    EXPECT_EQ(object->AddComponent<Clickable>()->families(), (1u << 3) | (1u << 5));
}

TEST(ObjectModel, LayersByNameAndMasks) {
    Layers::Define(8, "TPW-Hero");
    Layers::Define(9, "TPW-Barrier");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("TPW-Barrier"), 9);
    // An unknown name gives -1, which must not be used as a shift count.
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // The unknown name is skipped and adds no bit, leaving 256 + 512 = 768.
    LayerMask mask = LayerMask::GetMask({"TPW-Hero", "TPW-Barrier", "Nope"});
    EXPECT_EQ(mask.bits, (1u << 8) | (1u << 9));
    EXPECT_TRUE(mask.Contains(9));
    EXPECT_FALSE(mask.Contains(0));
    // Index 40 is refused, and the call returns -1 instead of the index.
    EXPECT_EQ(Layers::Define(40, "x"), -1);
}

}  // namespace
}  // namespace qr
