/*
 * Sets bool request fields on two character scripts and reads the result back from an animator on
 * a child object. Both scripts act on a frame where their change flag is set, then clear that
 * flag. CharacterAnimSelector copies its requests across and keeps them, while CharacterAnimator
 * turns on one state by priority and drops its requests. The last test covers the static slot
 * through which CharacterAnimator publishes one instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/character_anim_selector.h"
#include "game/gameplay/character_animator.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "tests/platform/core/fixture.h"

namespace game {
namespace {

// Ties a parameter name to the selector field that requests it. The member pointer lets one loop
// set and check each field in turn, even where the two names differ, as with SittingOnRoad and
// sitOnRoad.
struct Parameter {
  const char* name;
  bool CharacterAnimSelector::*request;
};

// The passenger animator's parameters, in the order they are set.
const Parameter kParameters[] = {
    {"WithGun", &CharacterAnimSelector::walkWithGun},
    {"ClimbingRope", &CharacterAnimSelector::climbingRope},
    {"Dancing", &CharacterAnimSelector::dancing},
    {"Sitting", &CharacterAnimSelector::sitting},
    {"PsycoRun", &CharacterAnimSelector::psycoRun},
    {"TalkingOnPhone", &CharacterAnimSelector::talkingOnPhone},
    {"GirlTalking", &CharacterAnimSelector::girlTalking},
    {"TellingSecret", &CharacterAnimSelector::tellingSecret},
    {"SittingOnRoad", &CharacterAnimSelector::sitOnRoad},
    {"Yelling", &CharacterAnimSelector::yelling},
    {"Hanging", &CharacterAnimSelector::hanging},
    {"Run", &CharacterAnimSelector::run},
    {"Walk", &CharacterAnimSelector::walk},
    {"Dead", &CharacterAnimSelector::dead},
    {"Idle", &CharacterAnimSelector::idle},
    {"Crouch", &CharacterAnimSelector::crouch},
    {"Shoot", &CharacterAnimSelector::shoot},
    {"SlowRun", &CharacterAnimSelector::slowRun},
    {"NormalWalk", &CharacterAnimSelector::NormalWalk},
};

std::vector<std::string> ParameterNames() {
  std::vector<std::string> names;
  for (const Parameter& p : kParameters)
    names.emplace_back(p.name);
  return names;
}

struct CharacterAnimTest : ::testing::Test, sw::test::EngineFixture {
  // The slot is static and outlives a test's objects, so it is emptied here to keep a character of
  // one test from showing up in the next.
  void TearDown() override { CharacterAnimator::_characterAnim.Reset(); }

  // A figure with its animator on a child, as the character models have it.
  template <class Requests>
  Requests& MakeCharacter(const std::string& name, std::vector<std::string> parameters) {
    // The animator must be on the child before the script is added, because the script looks for
    // it at that moment: a selector without one logs "no animator" before a frame has run.
    sw::SceneObject& root = Make(name);
    Make(name + "Model", &root).AddComponent<sw::Animator>(std::move(parameters));
    return root.AddComponent<Requests>();
  }
};

TEST_F(CharacterAnimTest, SelectorSetsEveryParameterInOrder) {
  // An animator that knows none of them names each one as it is set.
  auto& selector = MakeCharacter<CharacterAnimSelector>("Passenger", {});
  selector._changeState = true;
  sw::LogSink log;
  backend.RunFrames(1);
  std::vector<std::string> set;
  for (const sw::LogLine& line : log.Lines()) {
    if (line.text.find("no parameter") == std::string::npos) continue;
    // The message ends with the quoted name, so the search starts one character before the closing
    // quote and finds the opening one. For a text ending in "Run" with its quotes, open is size -
    // 5 and the length is 5 - 2 = 3.
    const size_t open = line.text.rfind("\"", line.text.size() - 2);
    set.push_back(line.text.substr(open + 1, line.text.size() - open - 2));
  }
  EXPECT_EQ(set, ParameterNames());
  EXPECT_FALSE(selector._changeState);
}

TEST_F(CharacterAnimTest, SelectorCopiesEachRequestToItsParameter) {
  auto& selector = MakeCharacter<CharacterAnimSelector>("Passenger", ParameterNames());
  sw::Animator& animator = *selector._animator;
  for (const Parameter& target : kParameters) {
    // The selector keeps its requests, so without this the previous entry's field would still be
    // set and two parameters would come out true.
    selector.SetAllStateFalse();
    selector.*target.request = true;
    selector._changeState = true;
    backend.RunFrames(1);
    for (const Parameter& p : kParameters)
      EXPECT_EQ(animator.GetBool(p.name), &p == &target) << target.name << " -> " << p.name;
    EXPECT_TRUE(selector.*target.request);  // requests are kept
    EXPECT_FALSE(selector._changeState);
  }

  // Without the apply flag nothing is copied.
  selector.SetAllStateFalse();
  // NormalWalk is the table's last entry, so its parameter is still true from the loop. Had the
  // cleared fields been copied, it would be false now.
  backend.RunFrames(1);
  EXPECT_TRUE(animator.GetBool("NormalWalk"));
}

TEST_F(CharacterAnimTest, SelectorWithoutAnimatorKeepsItsRequest) {
  sw::LogSink log;
  auto& selector = Make("Bystander").AddComponent<CharacterAnimSelector>();
  EXPECT_TRUE(log.Contains("no animator"));
  selector.walk = selector._changeState = true;
  backend.RunFrames(1);
  // With no animator to apply it to, the change stays pending instead of being used up.
  EXPECT_TRUE(selector._changeState);
}

TEST_F(CharacterAnimTest, SimpleAnimatorPicksOneStateByPriority) {
  struct Case {
    bool walk, run, sit, drive, idle;
    const char* state;  // empty: none
  };
  const Case cases[] = {
      {true, true, true, true, true, "Walk"},     {false, true, true, true, true, "Run"},
      {false, false, true, true, true, "Sit"},    {false, false, false, true, true, "Drive"},
      {false, false, false, false, true, "Idle"}, {false, false, false, false, false, ""},
      {true, false, false, false, true, "Walk"},
  };
  auto& character =
      MakeCharacter<CharacterAnimator>("Driver", {"Idle", "Walk", "Run", "Sit", "Drive"});
  sw::Animator& animator = *character._self;
  // The rows share one animator, so their order matters: the row with no request follows the Idle
  // row, and Idle has to be switched off although nothing replaces it.
  for (const Case& c : cases) {
    character.walk = c.walk;
    character.run = c.run;
    character.sit = c.sit;
    character.drive = c.drive;
    character.idle = c.idle;
    character.changeState = true;
    backend.RunFrames(1);
    for (const char* parameter : {"Idle", "Walk", "Run", "Sit", "Drive"}) {
      EXPECT_EQ(animator.GetBool(parameter), std::string(parameter) == c.state)
          << c.state << " " << parameter;
    }
    EXPECT_FALSE(character.walk || character.run || character.sit || character.drive ||
                 character.idle || character.changeState);
  }

  // Requests without changeState wait.
  character.sit = true;
  // The row loop left changeState false, so this frame finds a request but no flag and must leave
  // both the animator and the request alone.
  backend.RunFrames(1);
  EXPECT_FALSE(animator.GetBool("Sit"));
  EXPECT_TRUE(character.sit);
}

TEST_F(CharacterAnimTest, SimpleAnimatorPublishesTheFirstEnabled) {
  auto& first = MakeCharacter<CharacterAnimator>("First", {});
  auto& second = MakeCharacter<CharacterAnimator>("Second", {});
  EXPECT_EQ(CharacterAnimator::_characterAnim.Get(), &first);
  first.SetEnabled(false);
  EXPECT_FALSE(CharacterAnimator::_characterAnim);
  // An enabled instance does not move into the slot when it empties. Switching the object off and
  // on enables the second one again, and this time it finds the slot free.
  second.Object().SetActive(false);
  second.Object().SetActive(true);
  EXPECT_EQ(CharacterAnimator::_characterAnim.Get(), &second);
  first.SetEnabled(true);
  EXPECT_EQ(CharacterAnimator::_characterAnim.Get(), &second);
  // Disabling any one of them clears it.
  first.SetEnabled(false);
  EXPECT_FALSE(CharacterAnimator::_characterAnim);
}

}  // namespace
}  // namespace game
