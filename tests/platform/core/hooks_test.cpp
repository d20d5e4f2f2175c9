/*
 * Checks when the engine calls component hooks and in what order. Components write lines into a
 * shared journal from their hooks, a test runs a set number of headless frames, and the journal is
 * then compared whole or filtered by hook. Outside a scene build, create and enable run at once on
 * an active object; start waits for a frame, which then goes through step, update and late update.
 * The last test drives a Clock alone to count physics steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

// Makes a child object with a Recorder from its own create hook.
class Spawner : public Behaviour<Spawner> {
 public:
  explicit Spawner(Journal* journal) : journal_(journal) {}
  // Spawns once, from the update hook. The closing journal line is written after AddComponent
  // returns, so it shows which of the child's hooks ran inside that call.
  void OnUpdate() override {
    if (spawned_) return;
    spawned_ = true;
    SceneObject& child = GetEngine().CreateObject("Spawned");
    child.AddComponent<Recorder>(journal_, "s");
    journal_->push_back("spawned");
  }

 private:
  Journal* journal_;
  bool spawned_ = false;
};

// The dot makes the whole hook name match, and lines without a label, such as "spawned", are left
// out.
std::vector<std::string> Filter(const Journal& journal, const std::string& hook) {
  Journal out;
  for (const auto& line : journal) {
    if (line.ends_with("." + hook)) out.push_back(line);
  }
  return out;
}

TEST(Hooks, SceneBuildRunsEveryCreateBeforeAnyStartThenFrameOrder) {
  Journal journal;
  Engine engine;
  HeadlessBackend backend(engine);
  // The builder notes "built" last, yet it is expected first: the hooks of components added during
  // a scene build are held until the builder returns.
  engine.RegisterScene("Test", [&](Scene& scene) {
    SceneObject& a = scene.CreateObject("A");
    a.AddComponent<Recorder>(&journal, "a1");
    a.AddComponent<Recorder>(&journal, "a2");
    scene.CreateObject("B").AddComponent<Recorder>(&journal, "b");
    journal.push_back("built");
  });
  engine.LoadScene("Test");
  engine.Time().SetTimeScale(1.0f);
  backend.SetFrameLength(0.02f);  // exactly one physics step per frame
  backend.RunFrames(1);
  EXPECT_EQ(journal,
            (Journal{"built", "a1.create", "a1.enable", "a2.create", "a2.enable", "b.create",
                     "b.enable", "a1.start", "a2.start", "b.start", "a1.step", "a2.step", "b.step",
                     "a1.update", "a2.update", "b.update", "a1.late", "a2.late", "b.late"}));
}

TEST(Hooks, InactiveObjectIsCreatedOnFirstActivation) {
  EngineFixture f;
  Journal& journal = f.journal;
  SceneObject& root = f.Make("Root");
  // Switched off before the child exists, so the child's component is added under an inactive
  // parent and does not even get its create hook.
  root.SetActive(false);
  SceneObject& child = f.Make("Child", &root);
  child.AddComponent<Recorder>(&journal, "c");
  f.backend.RunFrames(2);
  EXPECT_TRUE(journal.empty());

  root.SetActive(true);
  EXPECT_EQ(journal, (Journal{"c.create", "c.enable"}));
  f.backend.RunFrames(1);
  EXPECT_EQ(Filter(journal, "start").size(), 1u);

  root.SetActive(false);
  root.SetActive(true);
  EXPECT_EQ(Filter(journal, "create").size(), 1u);  // once only
  EXPECT_EQ(Filter(journal, "enable").size(), 2u);
  EXPECT_EQ(Filter(journal, "disable").size(), 1u);
}

TEST(Hooks, ObjectMadeDuringAFrameIsCreatedAtOnceAndStartsBeforeItsFirstUpdate) {
  EngineFixture f;
  Journal& journal = f.journal;
  f.Make("Spawner").AddComponent<Spawner>(&journal);
  f.backend.RunFrames(1);
  // No start, update or late line for the child yet: an object made during the updates joins the
  // frame hooks one frame later.
  EXPECT_EQ(journal, (Journal{"s.create", "s.enable", "spawned"}));
  f.backend.RunFrames(1);
  EXPECT_EQ(journal[3], "s.start");
  EXPECT_EQ(Filter(journal, "update").size(), 1u);
}

TEST(Hooks, DisabledComponentGetsNoFrameHooks) {
  EngineFixture f;
  Journal& journal = f.journal;
  Recorder& r = f.Make("A").AddComponent<Recorder>(&journal, "a");
  // No frame has run, so start is still due here; it is held over until the component is enabled
  // again.
  r.SetEnabled(false);
  EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.disable"}));
  f.backend.RunFrames(3);
  EXPECT_TRUE(Filter(journal, "update").empty());
  EXPECT_TRUE(Filter(journal, "start").empty());
  r.SetEnabled(true);
  f.backend.RunFrames(1);
  EXPECT_EQ(Filter(journal, "start").size(), 1u);
  EXPECT_EQ(Filter(journal, "update").size(), 1u);
}

// Notes its updates; after `awake_for` of them it sleeps until woken.
class Dozer : public Behaviour<Dozer> {
 public:
  Dozer(Journal* journal, std::string label, int awake_for)
      : journal_(journal), label_(std::move(label)), awake_for_(awake_for) {}
  void OnUpdate() override {
    journal_->push_back(label_);
    if (--awake_for_ <= 0) SleepHook(kUpdateHook);
  }
  // The count is set before waking; left at 0 or below, it would send the hook back to sleep after
  // a single update.
  void Wake(int awake_for) {
    awake_for_ = awake_for;
    WakeHook(kUpdateHook);
  }

 private:
  Journal* journal_;
  std::string label_;
  int awake_for_;
};

TEST(Hooks, ASleepingHookIsSkippedUntilWokenAndKeepsItsPlace) {
  EngineFixture f;
  Dozer& a = f.Make("A").AddComponent<Dozer>(&f.journal, "a", 1);
  f.Make("B").AddComponent<Dozer>(&f.journal, "b", 100);
  f.backend.RunFrames(3);
  EXPECT_EQ(f.journal, (Journal{"a", "b", "b", "b"}));
  f.journal.clear();
  a.Wake(2);
  f.backend.RunFrames(3);
  // Woken for two updates, a runs in the first two frames and sleeps in the third, and it still
  // comes before b.
  EXPECT_EQ(f.journal, (Journal{"a", "b", "a", "b", "b"}));
  // Switched off while asleep and on again: still asleep until woken.
  f.journal.clear();
  a.SetEnabled(false);
  a.SetEnabled(true);
  f.backend.RunFrames(1);
  EXPECT_EQ(f.journal, (Journal{"b"}));
}

TEST(Hooks, TimeScaleZeroStopsStepsButNotFrames) {
  EngineFixture f;
  Journal& journal = f.journal;
  f.Make("A").AddComponent<Recorder>(&journal, "a");
  f.engine.Time().SetTimeScale(0.0f);
  f.backend.RunFrames(30);
  EXPECT_TRUE(Filter(journal, "step").empty());
  EXPECT_EQ(Filter(journal, "update").size(), 30u);
  EXPECT_EQ(f.engine.Time().DeltaTime(), 0.0f);
  EXPECT_GT(f.engine.Time().UnscaledDeltaTime(), 0.0f);
}

TEST(Clock, PhysicsCountsWholeSteps) {
  Clock clock;
  int steps = 0;
  for (int i = 0; i < 60; ++i)
    steps += clock.BeginFrame(1.0f / 60.0f);
  EXPECT_EQ(steps, 50);  // one second of 0.02 s steps, no drift
  clock.SetTimeScale(0.5f);
  steps = 0;
  for (int i = 0; i < 60; ++i)
    steps += clock.BeginFrame(1.0f / 60.0f);
  EXPECT_EQ(steps, 25);
  clock.SetTimeScale(1.0f);
  // Ten seconds would be 500 steps of 0.02 s; the clock returns its cap instead.
  EXPECT_EQ(clock.BeginFrame(10.0f), Clock::kMaxStepsPerFrame);  // a hitch does not spiral
}

}  // namespace
}  // namespace sw::test
