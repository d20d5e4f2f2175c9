/*
 * Checks how the manager fills its shared map of paths from the children of its object, and
 * empties it again when that object is destroyed.
 */
#include "game/traffic/waypoint_manager.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/game/traffic/traffic_fixture.h"

namespace game::test {
namespace {

TEST(WaypointManager, RegistersItsChildPathsByNameAndForgetsThemWhenDestroyed) {
  TrafficScene s;
  s.scene().BeginBatch();  // a level build: the children exist before the manager's creation
  sw::SceneObject& root = s.Make("WaypointManager");
  PathManager& road = s.MakePath("Road", {{0, 0, 0}, {0, 0, 5}}, &root);
  PathManager& copied = s.MakePath("Rail(Clone)", {{0, 0, 0}, {0, 0, 5}}, &root);
  PathManager& named = s.MakePath("Clone_Street", {{0, 0, 0}, {0, 0, 5}}, &root);
  s.MakePath("Road", {{9, 0, 0}, {9, 0, 5}}, &root);  // the name is taken
  sw::SceneObject& bridge = s.Make("Bridge", &root);
  PathManager& deck = s.MakePath("Deck", {{0, 0, 0}, {0, 0, 5}}, &bridge);
  s.Make("Scenery", &root);
  root.AddComponent<WaypointManager>();
  // In place before the batch ends, because the manager is created there and logs its complaints
  // while registering.
  sw::LogSink log;
  s.scene().EndBatch();

  // Road, Rail, Clone_Street and Bridge make four; the second Road and Scenery add no entry.
  EXPECT_EQ(WaypointManager::Paths.size(), 4u);
  EXPECT_EQ(WaypointManager::Paths["Road"].Get(), &road);
  // The "(Clone)" ending is dropped from both the key and the object's name, while "Clone" at the
  // start of a name is kept.
  EXPECT_EQ(WaypointManager::Paths["Rail"].Get(), &copied);
  EXPECT_EQ(copied.Object().Name(), "Rail");
  EXPECT_EQ(WaypointManager::Paths["Clone_Street"].Get(), &named);
  EXPECT_EQ(WaypointManager::Paths["Bridge"].Get(), &deck);  // found on a child of the path
  EXPECT_TRUE(log.Contains("\"Road\" is already registered"));
  EXPECT_TRUE(log.Contains("\"Scenery\" has no PathManager"));

  root.Destroy();
  s.backend.RunFrames(1);
  EXPECT_TRUE(WaypointManager::Paths.empty());
}

}  // namespace
}  // namespace game::test
