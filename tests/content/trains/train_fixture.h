#pragma once
// The shipped train table, and a level's worth of scene for one train: a straight track, the
// gameplay controller's driving inputs (the controller itself held disabled, so that only the
// fields the train reads matter) and a copy of the model spawned the way the controller spawns
// one.

#include <gtest/gtest.h>

#include <vector>

#include "content/trains/train_builder.h"
#include "content/trains/train_table.h"
#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "game/train/train_movement_script.h"
#include "platform/physics/track_segment.h"
#include "platform/physics/track_shapes.h"
#include "tests/platform/core/fixture.h"

namespace sw::test {

inline const std::vector<TrainModel>& ShippedTrains() {
  static const std::vector<TrainModel> models =
      LoadTrainTable(STEELWAY_ASSETS_DIR "/trains.json").models;
  return models;
}

struct TrainFixture : EngineFixture {
  static constexpr float kTrackLength_m = 5000.0f;
  static constexpr Vec3 kSpawnAt{0.0f, 0.0f, 20.0f};

  explicit TrainFixture(const TrainModel& model, Vec3 spawn_at = kSpawnAt) {
    game::GlobalVariables::mGameState = game::eGAME_STATE::GamePlay;
    game::LevelEnabler::TrainDirection = 1;
    game::LevelEnabler::ReverseDone = false;
    game::TrainMovementScript::InfreezeState = false;
    TrackSegment::Build(Make("Track"), StraightTrack({}, kTrackLength_m).points);
    manager = &Make("GamePlayManager").AddComponent<game::GamePlayManager>();
    manager->SetEnabled(false);
    model_root = &BuildTrainModel(scene(), model);
    train = &engine.Instantiate(*model_root, spawn_at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    train->SetActive(true);
    movement = train->GetComponent<game::TrainMovementScript>();
  }

  game::GamePlayManager* manager = nullptr;
  SceneObject* model_root = nullptr;
  SceneObject* train = nullptr;
  game::TrainMovementScript* movement = nullptr;
};

}  // namespace sw::test
