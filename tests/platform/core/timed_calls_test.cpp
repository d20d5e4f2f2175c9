/*
 * Checks calls queued by method name with a delay, and messages sent by name to the components of
 * an object. Both find their method through the names a component lists in BindMethods. The timed
 * methods write the frame number into the journal, so one comparison shows both the order and the
 * frame of each call. Most tests set the frame length by hand, which puts each due time in a known
 * frame.
 */
#include "platform/core/timed_calls.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

class Caller : public Behaviour<Caller> {
 public:
  explicit Caller(Journal* journal) : journal_(journal) {}
  static void BindMethods(MethodTable<Caller>& table) {
    table.Add("First", &Caller::First);
    table.Add("Second", &Caller::Second);
    table.Add("Again", &Caller::Again);
    table.Add("Take", &Caller::Take);
    table.Add("Where", &Caller::Where);
  }
  void First() { journal_->push_back("first@" + Stamp()); }
  void Second() { journal_->push_back("second@" + Stamp()); }
  void Again() {
    journal_->push_back("again@" + Stamp());
    CallLater("First", 0.0f);  // fires next frame, not in this pass
  }
  void Take(float value) { journal_->push_back("take" + std::to_string(static_cast<int>(value))); }
  void Where(Vec3 v) { journal_->push_back("where" + std::to_string(static_cast<int>(v.x))); }

 private:
  std::string Stamp() const { return std::to_string(Time().Frame()); }
  Journal* journal_;
};

class Duplicate : public Behaviour<Duplicate> {
 public:
  static void BindMethods(MethodTable<Duplicate>& table) {
    table.Add("Go", &Duplicate::Go);
    table.Add("Go", &Duplicate::Go);
  }
  void Go() {}
};

TEST(TimedCalls, FireInDueOrderAndHoldWhileTimeIsStopped) {
  EngineFixture f;
  f.backend.SetFrameLength(0.1f);
  Caller& c = f.Make("C").AddComponent<Caller>(&f.journal);
  c.CallLater("Second", 0.25f);
  c.CallLater("First", 0.15f);
  EXPECT_TRUE(c.IsCallPending("First"));

  f.backend.RunFrames(1);  // t = 0.1
  EXPECT_TRUE(f.journal.empty());
  f.engine.Time().SetTimeScale(0.0f);
  // These frames raise the frame number but add no game time. Frame 12 therefore ends at 0.2, past
  // 0.15, and frame 13 at 0.3, past 0.25.
  f.backend.RunFrames(10);
  EXPECT_TRUE(f.journal.empty());
  f.engine.Time().SetTimeScale(1.0f);
  f.backend.RunFrames(2);  // game time 0.2, then 0.3
  EXPECT_EQ(f.journal, (Journal{"first@12", "second@13"}));
  EXPECT_FALSE(c.IsCallPending("First"));
}

TEST(TimedCalls, CallsDueInTheSameFrameFireInDueOrder) {
  EngineFixture f;
  // One frame spans both due times, so the order has to come from 0.3 before 0.5 and not from the
  // order of queuing.
  f.backend.SetFrameLength(1.0f);
  Caller& c = f.Make("C").AddComponent<Caller>(&f.journal);
  c.CallLater("Second", 0.5f);
  c.CallLater("First", 0.3f);
  f.backend.RunFrames(1);
  EXPECT_EQ(f.journal, (Journal{"first@1", "second@1"}));
}

TEST(TimedCalls, ZeroDelayCallFromACallWaitsForTheNextFrame) {
  EngineFixture f;
  Caller& c = f.Make("C").AddComponent<Caller>(&f.journal);
  c.CallLater("Again", 0.0f);
  f.backend.RunFrames(2);
  EXPECT_EQ(f.journal, (Journal{"again@1", "first@2"}));
}

TEST(TimedCalls, CancelRepeatAndDeadTargets) {
  EngineFixture f;
  f.backend.SetFrameLength(0.5f);
  Caller& c = f.Make("C").AddComponent<Caller>(&f.journal);
  c.CallRepeating("First", 0.5f, 1.0f);
  c.CallLater("Second", 0.5f);
  c.CancelCall("Second");
  f.backend.RunFrames(5);  // t = 2.5: fires at 0.5, 1.5, 2.5
  EXPECT_EQ(f.journal, (Journal{"first@1", "first@3", "first@5"}));

  c.Object().Destroy();
  // Two more seconds would have held firings at 3.5 and 4.5. The count below shows that the
  // repeating call has left the queue as well.
  f.backend.RunFrames(4);
  EXPECT_EQ(f.journal.size(), 3u);
  EXPECT_EQ(f.engine.Calls().Count(), 0u);
}

TEST(TimedCalls, UnknownNameAndDuplicateBindingAreProgrammingErrors) {
  EngineFixture f;
  Caller& c = f.Make("C").AddComponent<Caller>(&f.journal);
  EXPECT_THROW(c.CallLater("Frist", 1.0f), ProgrammingError);
  // This switch does not belong to the fixture's engine, so it is set back right after the call
  // for the sake of later checks that expect a throw.
  SetStrictProgrammingErrors(false);
  LogSink sink;
  c.CallLater("Frist", 1.0f);
  SetStrictProgrammingErrors(true);
  EXPECT_TRUE(sink.Contains("Caller"));
  EXPECT_TRUE(sink.Contains("Frist"));
  EXPECT_FALSE(c.IsCallPending("Frist"));

  EXPECT_THROW(f.Make("D").AddComponent<Duplicate>().HasMethod("Go"), ProgrammingError);
}

TEST(Messages, ReachEveryComponentThatBindsTheNameWithTheirArgument) {
  EngineFixture f;
  SceneObject& o = f.Make("O");
  o.AddComponent<Caller>(&f.journal);
  o.AddComponent<Recorder>(&f.journal, "r");
  o.AddComponent<Caller>(&f.journal);
  f.journal.clear();
  // No frame runs in this test: messages are delivered inside SendMessage, one message after the
  // other.
  o.SendMessage("Take", 4.0f);
  o.SendMessage("Where", Vec3(9, 0, 0));
  o.SendMessage("Ping");
  o.SendMessage("NobodyHasThis");  // no receiver required
  EXPECT_EQ(f.journal, (Journal{"take4", "take4", "where9", "where9", "r.ping"}));
}

}  // namespace
}  // namespace sw::test
