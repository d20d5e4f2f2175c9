/*
 * Checks how coroutines owned by a component wait, resume and end. Worker's waiting routines
 * suspend and then journal the frame or step count at which they came back, so a test can tell
 * exactly when they resumed. StartRoutine runs a routine at once up to its first wait; from there
 * the engine's frames drive it until it finishes, is stopped or loses its owner.
 */
#include "platform/core/routine.h"

#include <gtest/gtest.h>

#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

// Notes in the journal how far each routine got; a local's destructor notes when a frame dies.
struct Tracer {
  Journal* journal;
  std::string label;
  // Runs both when the body finishes and when a suspended routine is thrown away, so a ".gone"
  // with no ".end" line before it means the routine was cut short.
  ~Tracer() { journal->push_back(label + ".gone"); }
};

class Worker : public Behaviour<Worker> {
 public:
  explicit Worker(Journal* journal) : journal_(journal) {}

  Routine Timed(float seconds) {
    Tracer t{journal_, "timed"};
    journal_->push_back("timed.begin");
    co_await Wait(seconds);
    journal_->push_back("timed.end@" + Frame());
  }
  Routine Unscaled(float seconds) {
    co_await WaitUnscaled(seconds);
    journal_->push_back("unscaled.end@" + Frame());
  }
  Routine Frames(int count) {
    for (int i = 0; i < count; ++i)
      co_await NextFrame();
    journal_->push_back("frames.end@" + Frame());
  }
  Routine Steps(int count) {
    for (int i = 0; i < count; ++i)
      co_await NextStep();
    journal_->push_back("steps.end@" + std::to_string(Time().PhysicsSteps()));
  }
  Routine Outer(float seconds) {
    // The inner routine is started in its own right and has already run to its first wait when
    // this one begins to wait on its handle.
    const RoutineHandle inner = StartRoutine(Timed(seconds));
    co_await WaitRoutine(inner);
    journal_->push_back("outer.end@" + Frame());
  }
  // Keeps the pointer, not the value, so the caller can flip the flag between frames; the bool
  // must outlive the wait.
  Routine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    journal_->push_back("until.end@" + Frame());
  }
  Routine Immediate() {
    journal_->push_back("immediate");
    co_return;
  }

 private:
  std::string Frame() const { return std::to_string(Time().Frame()); }
  Journal* journal_;
};

TEST(Routines, WaitOnGameTimeHoldsWhileTimeIsStoppedAndUnscaledDoesNot) {
  EngineFixture f;
  f.backend.SetFrameLength(0.25f);
  Worker& w = f.Make("W").AddComponent<Worker>(&f.journal);
  w.StartRoutine(w.Timed(0.5f));
  w.StartRoutine(w.Unscaled(0.5f));
  EXPECT_EQ(f.journal, (Journal{"timed.begin"}));  // runs at once up to its first wait
  f.engine.Time().SetTimeScale(0.0f);
  f.backend.RunFrames(4);
  // Frames are 0.25 s long, so 0.5 s of unscaled time is up in frame 2. Stopped game time adds
  // nothing over these four frames, so the timed wait still needs two more and ends in frame 6.
  EXPECT_EQ(f.journal, (Journal{"timed.begin", "unscaled.end@2"}));
  f.engine.Time().SetTimeScale(1.0f);
  f.backend.RunFrames(2);
  EXPECT_EQ(f.journal.back(), "timed.gone");
  EXPECT_EQ(f.journal[2], "timed.end@6");
  EXPECT_EQ(f.engine.Routines().Count(), 0u);
}

TEST(Routines, FramesStepsOtherRoutinesAndPredicates) {
  EngineFixture f;
  f.backend.SetFrameLength(0.02f);
  Worker& w = f.Make("W").AddComponent<Worker>(&f.journal);
  bool flag = false;
  w.StartRoutine(w.Frames(3));
  w.StartRoutine(w.Steps(2));
  w.StartRoutine(w.Outer(0.05f));
  w.StartRoutine(w.Until(&flag));
  w.StartRoutine(w.Immediate());
  f.backend.RunFrames(5);
  flag = true;
  f.backend.RunFrames(1);
  const Journal& j = f.journal;
  auto has = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) != j.end(); };
  EXPECT_TRUE(has("immediate"));
  EXPECT_TRUE(has("frames.end@3"));
  EXPECT_TRUE(has("steps.end@1"));  // resumed inside the second step, before it is counted
  EXPECT_TRUE(has("timed.end@3"));  // game time 0.06 >= 0.05
  EXPECT_TRUE(has("outer.end@4"));  // sees the inner routine done in the following frame
  EXPECT_TRUE(has("until.end@6"));
}

// A member coroutine reaches its Worker through this, so resuming it after the owner is destroyed
// would use a dead object.
TEST(Routines, EndWithTheirOwnerAndNeverResumeIntoIt) {
  EngineFixture f;
  Worker& w = f.Make("W").AddComponent<Worker>(&f.journal);
  w.StartRoutine(w.Timed(1.0f));
  w.SetEnabled(false);
  EXPECT_EQ(f.journal, (Journal{"timed.begin", "timed.gone"}));
  // Two seconds is well past the 1 s wait, so a surviving routine would have added its end line.
  f.backend.RunFor(2.0);
  EXPECT_EQ(f.journal.size(), 2u);

  w.SetEnabled(true);
  w.StartRoutine(w.Timed(1.0f));
  w.Object().Destroy();
  f.backend.RunFrames(1);
  EXPECT_EQ(f.journal.back(), "timed.gone");
  EXPECT_EQ(f.engine.Routines().Count(), 0u);
}

TEST(Routines, StopOneOrAll) {
  EngineFixture f;
  Worker& w = f.Make("W").AddComponent<Worker>(&f.journal);
  const RoutineHandle a = w.StartRoutine(w.Frames(100));
  const RoutineHandle b = w.StartRoutine(w.Frames(100));
  EXPECT_TRUE(f.engine.Routines().IsRunning(a));
  w.StopRoutine(a);
  EXPECT_FALSE(f.engine.Routines().IsRunning(a));
  EXPECT_TRUE(f.engine.Routines().IsRunning(b));
  w.StopAllRoutines();
  EXPECT_EQ(f.engine.Routines().Count(), 0u);
}

}  // namespace
}  // namespace sw::test
