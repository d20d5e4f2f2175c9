#pragma once
// A scene for the traffic movers: paths of waypoint objects laid out from points, movers on
// straight or curved paths, and a listener that journals the messages its object receives with
// the game time and place they came at.

#include <string>
#include <vector>

#include "game/core/global_variables.h"
#include "game/traffic/ho_move.h"
#include "game/traffic/path_manager.h"
#include "game/traffic/waypoint_manager.h"
#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "tests/platform/core/fixture.h"

namespace game::test {

struct Heard {
  std::string what;
  double at_s = 0.0;
  sw::Vec3 where{0.0f};  // the listener's position when it heard
};

class Listener : public sw::Behaviour<Listener> {
 public:
  std::vector<Heard> heard;

  static void BindMethods(sw::MethodTable<Listener>& t) {
    t.Add("Arrive", &Listener::Arrive);
    t.Add("Text", &Listener::Text);
    t.Add("Number", &Listener::Number);
    t.Add("Flat", &Listener::Flat);
    t.Add("Point", &Listener::Point);
    t.Add("Thing", &Listener::Thing);
  }
  void Arrive() { Note("arrive"); }
  void Text(std::string text) { Note(text); }
  void Number(float value) { Note("number " + std::to_string(value)); }
  void Flat(sw::Vec2 v) { Note("flat " + std::to_string(v.x) + "," + std::to_string(v.y)); }
  void Point(sw::Vec3 v) { Note("point " + std::to_string(v.z)); }
  void Thing(sw::Ref<sw::SceneObject> object) { Note("thing " + (object ? object->Name() : "")); }

  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    for (const Heard& h : heard)
      words.push_back(h.what);
    return words;
  }

 private:
  void Note(std::string what) {
    heard.push_back({std::move(what), Time().GameTime(), Object().Position()});
  }
};

struct TrafficScene : sw::test::EngineFixture {
  TrafficScene() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    WaypointManager::Paths.clear();
  }

  // A path object with one waypoint child per point, named "<name>_<index>".
  PathManager& MakePath(const std::string& name, const std::vector<sw::Vec3>& points,
                        sw::SceneObject* parent = nullptr) {
    sw::SceneObject& path = Make(name, parent);
    PathManager& manager = path.AddComponent<PathManager>();
    for (size_t i = 0; i < points.size(); ++i) {
      sw::SceneObject& waypoint = Make(name + "_" + std::to_string(i), &path);
      waypoint.SetPosition(points[i]);
      manager.waypoints.emplace_back(&waypoint);
    }
    return manager;
  }

  // A mover on straight segments of `path`; the caller sets the rest and starts it.
  hoMove& MakeMover(const std::string& name, PathManager& path, sw::SceneObject* parent = nullptr) {
    hoMove& mover = Make(name, parent).AddComponent<hoMove>();
    mover.pathContainer = &path;
    mover.pathtype = sw::PathCurve::kStraight;
    mover.rand.seed(7);
    return mover;
  }

  double Now() const { return engine.Time().GameTime(); }

  // Frames until `done` holds, at most `max_frames`; false when it never held.
  template <class Done>
  bool RunUntil(Done done, int max_frames = 3000) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      backend.RunFrames(1);
    }
    return done();
  }
};

}  // namespace game::test
