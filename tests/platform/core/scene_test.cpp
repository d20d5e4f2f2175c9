/*
 * Drives scene loading one frame at a time and checks the active scene, the objects that can be
 * found and the hook lines in the shared journal. LoadScene and LoadSceneAsync only ask for a
 * change, which a later frame carries out, so checks made before RunFrames still see the old
 * scene. The fixture leaves Menu loaded, and tests clear the journal before the frames whose hooks
 * they look at.
 */
#include "platform/core/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/core/fixture.h"

namespace sw::test {
namespace {

struct Scenes : testing::Test, EngineFixture {
  Scenes() {
    engine.RegisterScene("Menu", [this](Scene& s) {
      s.CreateObject("MenuRoot").AddComponent<Recorder>(&journal, "menu");
    });
    engine.RegisterScene("Game", [this](Scene& s) {
      s.CreateObject("GameRoot").AddComponent<Recorder>(&journal, "game");
    });
    engine.LoadSceneNow("Menu");
  }
};

TEST_F(Scenes, LoadByNameHappensAtTheNextFrameAndUnloadsTheOldScene) {
  engine.LoadScene("Game");
  EXPECT_EQ(engine.ActiveScene().Name(), "Menu");
  journal.clear();
  backend.RunFrames(1);
  EXPECT_EQ(engine.ActiveScene().Name(), "Game");
  EXPECT_EQ(engine.Find("MenuRoot"), nullptr);
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(journal[0], "menu.disable");
  EXPECT_EQ(journal[1], "menu.destroy");
  EXPECT_EQ(journal[2], "game.create");
}

TEST_F(Scenes, UnknownNameLogsAndKeepsTheScene) {
  LogSink sink;
  engine.LoadScene("Nowhere");
  backend.RunFrames(1);
  EXPECT_EQ(engine.ActiveScene().Name(), "Menu");
  EXPECT_NE(engine.Find("MenuRoot"), nullptr);
  EXPECT_TRUE(sink.Contains("Nowhere"));
  EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(Scenes, AsyncLoadBuildsThenSwitchesWhenAllowed) {
  auto op = engine.LoadSceneAsync("Game");
  ASSERT_NE(op, nullptr);
  // Has to be cleared before the first frame runs, or the load could switch scenes within the
  // three frames below.
  op->allow_activation = false;
  journal.clear();
  backend.RunFrames(3);
  // A finished build that is held back waits at 0.9, so progress alone does not tell when the load
  // is done.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(engine.ActiveScene().Name(), "Menu");
  EXPECT_EQ(engine.Find("GameRoot"), nullptr);  // built but not yet visible
  EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                           [](const std::string& l) { return l.starts_with("game."); }));
  op->allow_activation = true;
  backend.RunFrames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_NE(engine.Find("GameRoot"), nullptr);
}

TEST_F(Scenes, BuildStepsRunOnePerFrameWhenAsyncAndAllAtOnceOtherwise) {
  // Two steps, the second adding a third: parts of a heavy build.
  engine.RegisterScene("Stepped", [this](Scene& s) {
    s.CreateObject("Part0").AddComponent<Recorder>(&journal, "part0");
    s.AddBuildStep([this, &s] {
      s.CreateObject("Part1").AddComponent<Recorder>(&journal, "part1");
      // Joins the queue behind Part2, which is already waiting, so the parts are made in the order
      // 0, 1, 2, 3.
      s.AddBuildStep(
          [this, &s] { s.CreateObject("Part3").AddComponent<Recorder>(&journal, "part3"); });
    });
    s.AddBuildStep(
        [this, &s] { s.CreateObject("Part2").AddComponent<Recorder>(&journal, "part2"); });
  });
  const auto parts_built = [this] {
    int count = 0;
    for (const char* name : {"Part0", "Part1", "Part2", "Part3"})
      count += !engine.ActiveScene().FindAll(name).empty();
    return count;
  };

  auto op = engine.LoadSceneAsync("Stepped");
  journal.clear();
  std::vector<float> progress;
  for (int frame = 0; frame < 4; ++frame) {
    backend.RunFrames(1);
    progress.push_back(op->progress);
    EXPECT_EQ(engine.ActiveScene().Name(), "Menu") << frame;
  }
  // The values fit 0.9 times the work done over the work known, with the builder itself as one
  // piece: 1/3, then 2/4 because the first step added another, then 3/4 and 4/4.
  const std::vector<float> expected{0.3f, 0.45f, 0.675f, 0.9f};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_FLOAT_EQ(progress[i], expected[i]) << i;
  // No hook of a staged part has run.
  EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                           [](const std::string& l) { return l.starts_with("part"); }));
  backend.RunFrames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(engine.ActiveScene().Name(), "Stepped");
  EXPECT_EQ(parts_built(), 4);
  // The creation order is the order the work came in.
  EXPECT_EQ(engine.ActiveScene().Roots().back()->Name(), "Part3");

  // The plus turns each lambda into a plain function pointer, which gives both list entries one
  // type.
  for (const auto load : {+[](Engine& e) { e.LoadSceneNow("Stepped"); },
                          +[](Engine& e) { e.LoadScene("Stepped"); }}) {
    // Leaves Stepped first, so a load that did nothing would fail the checks.
    engine.LoadSceneNow("Menu");
    load(engine);
    backend.RunFrames(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "Stepped");
    EXPECT_EQ(parts_built(), 4);
  }
}

TEST_F(Scenes, PersistentObjectsSurviveSceneChanges) {
  SceneObject& keeper = engine.CreateObject("Keeper");
  SceneObject& child = engine.CreateObject("KeeperChild", &keeper);
  // Only the parent is marked; the child has to follow it into the persistent scene.
  keeper.MarkPersistent();
  Ref<SceneObject> ref(&child);
  engine.LoadScene("Game");
  backend.RunFrames(1);
  engine.LoadScene("Menu");
  backend.RunFrames(1);
  EXPECT_TRUE(ref);
  EXPECT_EQ(engine.Find("KeeperChild"), &child);
  EXPECT_EQ(&child.GetScene(), &engine.PersistentScene());
}

TEST_F(Scenes, RegisteringANameTwiceIsAProgrammingError) {
  EXPECT_THROW(engine.RegisterScene("Menu", [](Scene&) {}), ProgrammingError);
}

}  // namespace
}  // namespace sw::test
