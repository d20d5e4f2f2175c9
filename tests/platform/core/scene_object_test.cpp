/*
 * Checks the scene tree: lookups by name and type, world poses, move notices, copying and
 * destruction. Tests build small trees in a fresh engine, change one object and read the effect on
 * others, often a child whose cached pose depends on a changed parent. Instantiating must redirect
 * handles that point inside the copied tree and leave those that point out of it. Destruction has
 * two stages: lookups miss the target at once, while the object itself lasts until the frame ends.
 */
#include "platform/core/scene_object.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

// An absolute tolerance for results that pass through rotations, where the sines and cosines of
// angles such as 90 degrees are not exact in float.
constexpr float kEps = 1e-4f;

bool Near(Vec3 a, Vec3 b) {
  return glm::all(glm::epsilonEqual(a, b, kEps));
}

// Has no hooks of its own. The number tells instances apart in lookups; the handles, one to an
// object and one to a component, show what instantiating does to both sorts.
class Marker : public Behaviour<Marker> {
 public:
  int value = 0;
  Ref<SceneObject> link;
  Ref<Marker> peer;
};

TEST(SceneObjectLookup, FindsOnlyObjectsActiveInTheHierarchy) {
  EngineFixture f;
  SceneObject& level1 = f.Make("Level1");
  SceneObject& level2 = f.Make("Level2");
  SceneObject& pos1 = f.Make("TrainPos", &level1);
  SceneObject& pos2 = f.Make("TrainPos", &level2);
  EXPECT_EQ(f.engine.Find("TrainPos"), &pos1);  // the first made wins

  level1.SetActive(false);
  EXPECT_EQ(f.engine.Find("TrainPos"), &pos2);
  EXPECT_FALSE(pos1.IsActiveInHierarchy());
  EXPECT_TRUE(pos1.IsActiveSelf());

  level2.SetActive(false);
  EXPECT_EQ(f.engine.Find("TrainPos"), nullptr);
  EXPECT_EQ(f.scene().FindAll("TrainPos").size(), 2u);  // inactive ones are still listed

  level1.SetActive(true);
  // Switching Level1 back on restores its precedence: the first made wins again, not the last
  // activated.
  EXPECT_EQ(f.engine.Find("TrainPos"), &pos1);
  EXPECT_EQ(f.engine.Find("trainpos"), nullptr);  // exact names only
}

TEST(SceneObjectLookup, RenameMovesTheIndexEntry) {
  EngineFixture f;
  SceneObject& a = f.Make("Old");
  a.SetName("New");
  EXPECT_EQ(f.engine.Find("Old"), nullptr);
  EXPECT_EQ(f.engine.Find("New"), &a);
}

TEST(SceneObjectLookup, ChildPathsAndTypedLookups) {
  EngineFixture f;
  SceneObject& root = f.Make("Train");
  SceneObject& body = f.Make("Body", &root);
  SceneObject& door = f.Make("Door_L", &body);
  door.AddComponent<Marker>().value = 3;
  root.AddComponent<Marker>().value = 1;

  EXPECT_EQ(root.FindChild("Body/Door_L"), &door);
  EXPECT_EQ(root.FindChild("Body/Nope"), nullptr);
  // The search starts at the object itself, so the door finds its own 3, while the body has no
  // Marker and goes up to the root's 1.
  EXPECT_EQ(door.GetComponentInParent<Marker>()->value, 3);
  EXPECT_EQ(body.GetComponentInParent<Marker>()->value, 1);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);

  body.SetActive(false);
  // The inactive body takes Door_L with it, which leaves the root's own Marker; passing true
  // counts inactive ones as well.
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(body.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(body.GetComponentInChildren<Marker>(true)->value, 3);
}

TEST(SceneObjectTransform, WorldPoseFollowsParents) {
  EngineFixture f;
  SceneObject& parent = f.Make("Parent");
  SceneObject& child = f.Make("Child", &parent);
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(EulerDegrees({0, 90, 0}));
  child.SetLocalPosition({0, 0, 2});
  // +z turned 90 degrees about y points along +x.
  EXPECT_TRUE(Near(child.Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.Forward(), {1, 0, 0}));

  // The parent's scale stretches the child's offset from 2 to 4, and turned onto +x that gives 10
  // + 4 = 14.
  parent.SetLocalScale({2, 2, 2});
  EXPECT_TRUE(Near(child.Position(), {14, 0, 0}));  // cached pose refreshed

  child.SetPosition({10, 5, 0});
  // The world offset from the parent is (0, 5, 0); the turn about y leaves it alone and the scale
  // of 2 halves it to 2.5.
  EXPECT_TRUE(Near(child.LocalPosition(), {0, 2.5f, 0}));
  EXPECT_TRUE(Near(parent.InverseTransformPoint(child.Position()), child.LocalPosition()));
}

// World rotation, scale and the world version are cached with the matrix: every change above
// an object must reach it, however deep, and setting a value it already has changes nothing.
TEST(SceneObjectTransform, CachedWorldRotationFollowsEveryChangeAbove) {
  EngineFixture f;
  SceneObject& root = f.Make("Root");
  SceneObject& middle = f.Make("Middle", &root);
  SceneObject& leaf = f.Make("Leaf", &middle);
  SceneObject& other = f.Make("Other");
  leaf.SetLocalRotation(EulerDegrees({0, 30, 0}));
  EXPECT_TRUE(Near(leaf.Rotation() * kForward, EulerDegrees({0, 30, 0}) * kForward));
  // The leaf's rotation and version have been read by now, so its cache holds old values when the
  // objects above it change.
  const uint64_t version = leaf.WorldVersion();

  root.SetLocalRotation(EulerDegrees({0, 60, 0}));  // read nothing in between
  middle.SetLocalScale({1, 3, 1});
  EXPECT_NE(leaf.WorldVersion(), version);
  EXPECT_TRUE(Near(leaf.Forward(), {1, 0, 0}));  // 30 + 60 degrees
  EXPECT_TRUE(Near(leaf.LossyScale(), {1, 3, 1}));

  other.SetLocalRotation(EulerDegrees({0, -90, 0}));
  // Keeps middle's local pose, so the leaf takes on the new parent's turn: -90 + 30 = -60 degrees.
  middle.SetParent(&other, false);
  EXPECT_TRUE(Near(leaf.Forward(), EulerDegrees({0, -60, 0}) * kForward));
  // Root is turned 60 degrees, so middle's local turn has to become -150 for the leaf to stay at
  // 60 - 150 + 30 = -60.
  middle.SetParent(&root);  // keeps the world pose
  EXPECT_TRUE(Near(leaf.Forward(), EulerDegrees({0, -60, 0}) * kForward));

  const uint64_t settled = leaf.WorldVersion();
  middle.SetLocalPosition(middle.LocalPosition());
  EXPECT_EQ(leaf.WorldVersion(), settled);
}

// Counts the move notices it gets, per object.
class MoveCounter final : public MoveListener {
 public:
  void Moved(SceneObject& object) override { heard.push_back(object.Name()); }
  std::vector<std::string> heard;
};

TEST(SceneObjectTransform, EachMoveListenerIsToldOnceUntilItWatchesAgain) {
  EngineFixture f;
  SceneObject& root = f.Make("Root");
  SceneObject& leaf = f.Make("Leaf", &root);
  MoveCounter grid, broadphase;
  leaf.WatchMoves(&grid);
  leaf.WatchMoves(&broadphase);
  (void)leaf.WorldVersion();

  root.SetLocalPosition({1, 0, 0});  // a parent's move is the child's
  // Brings no second notice: a watch is used up by the first move after it.
  root.SetLocalPosition({2, 0, 0});
  EXPECT_EQ(grid.heard, (std::vector<std::string>{"Leaf"}));
  EXPECT_EQ(broadphase.heard, (std::vector<std::string>{"Leaf"}));

  // Re-armed after reading the pose: told again, each on its own.
  (void)leaf.WorldVersion();
  leaf.WatchMoves(&grid);
  leaf.SetLocalRotation(EulerDegrees({0, 45, 0}));
  EXPECT_EQ(grid.heard.size(), 2u);
  EXPECT_EQ(broadphase.heard.size(), 1u);

  // Set to the pose it has: no move. Stopped: no more notices.
  (void)leaf.WorldVersion();
  leaf.WatchMoves(&grid);
  leaf.WatchMoves(&broadphase);
  root.SetLocalPosition({2, 0, 0});
  EXPECT_EQ(grid.heard.size(), 2u);
  leaf.StopWatchingMoves(&grid);
  // Together these two calls give broadphase one more notice, though neither alters leaf's world
  // pose, since reparenting keeps it by default.
  root.SetParent(nullptr);
  leaf.SetParent(nullptr);
  EXPECT_EQ(grid.heard.size(), 2u);
  EXPECT_EQ(broadphase.heard.size(), 2u);
}

TEST(SceneObjectTransform, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  EngineFixture f;
  SceneObject& a = f.Make("A");
  SceneObject& b = f.Make("B");
  SceneObject& c = f.Make("C");
  a.SetLocalPosition({5, 0, 0});
  b.SetLocalPosition({0, 0, 3});
  b.SetParent(&a);
  EXPECT_TRUE(Near(b.Position(), {0, 0, 3}));
  // To stay at x = 0 in the world under a parent at x = 5, b needs a local x of -5.
  EXPECT_TRUE(Near(b.LocalPosition(), {-5, 0, 3}));
  c.SetLocalPosition({1, 0, 0});
  c.SetParent(&a, false);
  EXPECT_TRUE(Near(c.Position(), {6, 0, 0}));

  LogSink sink;
  // Strict mode turns a reported programming error into an exception. With it off the refusal is
  // logged, so the test can go on to check the parent and the message.
  SetStrictProgrammingErrors(false);
  a.SetParent(&b);  // a cycle is refused
  SetStrictProgrammingErrors(true);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_TRUE(sink.Contains("would contain itself"));
}

TEST(SceneObjectTransform, EulerRoundTrip) {
  for (Vec3 angles : {Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(350, 180, 5), Vec3(0, 270, 0)}) {
    const Vec3 back = ToEulerDegrees(EulerDegrees(angles));
    // Compares directions rather than angles, since different angles can describe one rotation:
    // 350 degrees and -10 point the same way.
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(EulerDegrees(back) * kForward, EulerDegrees(angles) * kForward, kEps)));
  }
}

TEST(SceneObjectInstantiate, CopiesTheTreeAndRemapsInnerHandles) {
  EngineFixture f;
  SceneObject& prefab = f.Make("Loco");
  SceneObject& cab = f.Make("Cab", &prefab);
  SceneObject& outside = f.Make("Outside");
  prefab.SetTag("Player");
  prefab.SetLayer(8);
  cab.SetLocalPosition({0, 2, 1});
  Marker& root_marker = prefab.AddComponent<Marker>();
  Marker& cab_marker = cab.AddComponent<Marker>();
  root_marker.value = 7;
  root_marker.link = &cab;
  root_marker.peer = &cab_marker;
  cab_marker.link = &outside;  // points out of the tree: kept as it is

  // The pose given is that of the copy's root; the cab keeps its local (0, 2, 1) and so lands at
  // (100, 2, 1).
  SceneObject& copy = f.engine.Instantiate(prefab, Vec3(100, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_NE(&copy, &prefab);
  SceneObject* copy_cab = copy.FindChild("Cab");
  ASSERT_NE(copy_cab, nullptr);
  EXPECT_EQ(copy.Tag(), "Player");
  EXPECT_EQ(copy.Layer(), 8);
  EXPECT_TRUE(Near(copy_cab->Position(), {100, 2, 1}));

  Marker* copy_marker = copy.GetComponent<Marker>();
  ASSERT_NE(copy_marker, nullptr);
  EXPECT_EQ(copy_marker->value, 7);
  EXPECT_EQ(copy_marker->link.Get(), copy_cab);
  EXPECT_EQ(copy_marker->peer.Get(), copy_cab->GetComponent<Marker>());
  EXPECT_EQ(copy_cab->GetComponent<Marker>()->link.Get(), &outside);
  EXPECT_EQ(root_marker.link.Get(), &cab);  // the original is untouched
}

// Sets its handles in the body of its copy constructor, after they were made empty.
class AssignsOnCopy : public Behaviour<AssignsOnCopy> {
 public:
  AssignsOnCopy() = default;
  // The handles start empty and are filled by assignment in the body, so redirecting them in Ref's
  // copy constructor alone would miss them.
  AssignsOnCopy(const AssignsOnCopy& other) : Behaviour(other) {
    inside = other.inside;
    outside = other.outside;
  }
  Ref<SceneObject> inside;
  Ref<SceneObject> outside;
};

TEST(SceneObjectInstantiate, AssignedHandlesAreRemappedLikeCopiedOnes) {
  EngineFixture f;
  SceneObject& prefab = f.Make("Wagon");
  SceneObject& door = f.Make("Door", &prefab);
  SceneObject& platform = f.Make("Platform");
  auto& original = prefab.AddComponent<AssignsOnCopy>();
  original.inside = &door;
  original.outside = &platform;

  SceneObject& copy = f.engine.Instantiate(prefab);
  const auto* copied = copy.GetComponent<AssignsOnCopy>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->inside.Get(), copy.FindChild("Door"));
  EXPECT_EQ(copied->outside.Get(), &platform);
  // Outside an instantiation an assignment copies the handle as it is.
  Ref<SceneObject> plain;
  plain = original.inside;
  EXPECT_EQ(plain.Get(), &door);
}

// Keeps a handle to every enabled instance, the way a registry of cameras or lights does.
class Registered : public Behaviour<Registered> {
 public:
  // Static, so it outlives the engine of a test; the test that uses it clears it at both ends.
  static inline std::vector<Ref<Registered>> all;
  void OnEnable() override { all.emplace_back(this); }
};

// The copy's OnEnable runs before Instantiate returns, and adding to the vector may copy the
// handles already in it. The first refers to the prefab's own component; a redirect still in force
// at that moment would turn it into a handle to the copy.
TEST(SceneObjectInstantiate, HooksOfTheCopyDoNotRemapHandlesToTheOriginal) {
  EngineFixture f;
  Registered::all.clear();
  Registered& original = f.Make("Prefab").AddComponent<Registered>();
  Registered::all.reserve(1);  // the copy's hook makes the vector grow and copy its handles
  Registered* copy = f.engine.Instantiate(original.Object()).GetComponent<Registered>();
  ASSERT_EQ(Registered::all.size(), 2u);
  EXPECT_EQ(Registered::all[0].Get(), &original);
  EXPECT_EQ(Registered::all[1].Get(), copy);
  Registered::all.clear();
}

TEST(SceneObjectDestroy, RemovedAtTheEndOfTheFrame) {
  EngineFixture f;
  Journal& journal = f.journal;
  SceneObject& root = f.Make("Root");
  SceneObject& child = f.Make("Child", &root);
  child.AddComponent<Recorder>(&journal, "c");
  Ref<SceneObject> root_ref(&root);
  Ref<SceneObject> child_ref(&child);
  // Gets create, enable and start out of the way, so that after the clear the journal holds just
  // what destruction adds.
  f.backend.RunFrames(1);
  journal.clear();

  root.Destroy();
  EXPECT_TRUE(root_ref);                       // still there until the frame ends
  EXPECT_EQ(f.engine.Find("Child"), nullptr);  // but no longer found
  f.backend.RunFrames(1);
  EXPECT_FALSE(root_ref);
  EXPECT_FALSE(child_ref);
  // The child goes with its root, disabled before it is destroyed, and gets no step or update in
  // the frame that removes it.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.destroy"}));
  EXPECT_EQ(f.scene().ObjectCount(), 0u);
}

TEST(SceneObjectDestroy, ComponentAloneIsRemoved) {
  EngineFixture f;
  SceneObject& a = f.Make("A");
  Marker& m = a.AddComponent<Marker>();
  Ref<Marker> ref(&m);
  m.Destroy();
  // Lookup misses the component at once; the handle and the object's component list are checked
  // after the frame that removes it.
  EXPECT_EQ(a.GetComponent<Marker>(), nullptr);
  f.backend.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(a.Components().empty());
}

}  // namespace
}  // namespace sw::test
