#pragma once
// A player's train on a straight track: two cars on bogies with four wheels each, the motion
// script on the root driving the first car's wheels, a trigger handler on each car (the first
// is the engine), and a passive gameplay controller (created, never started) that the train
// reads its controls from, with the HUD's limit read-out. Trigger volumes and obstacles are boxes
// across the track.

#include <string>

#include "game/core/global_variables.h"
#include "game/gameplay/game_play_manager.h"
#include "game/gameplay/level_enabler.h"
#include "game/train/train_collision_handler.h"
#include "game/train/train_movement_script.h"
#include "game/train/trigger_properties_for_train.h"
#include "platform/ui/text.h"
#include "tests/platform/physics/physics_fixture.h"

namespace game::test {

// Process-wide state that a level run leaves behind, back at its start values.
inline void ResetRunStatics() {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
  TrainMovementScript::InfreezeState = false;
  LevelEnabler::TrainDirection = 1;
  LevelEnabler::ReverseDone = false;
  GamePlayManager::IsInstructionAvlaiable = false;
}

struct Volume {
  sw::SceneObject* object = nullptr;
  TriggerPropertiesForTrain* trigger = nullptr;
  sw::Collider* collider = nullptr;
};

struct TrainScene : sw::test::PhysicsFixture {
  // The front of the first car starts here; the first car spans z 288..300, the second 275..287.
  static constexpr float kStartFront_m = 300.0f;
  static constexpr int32_t kTorqueConstant = 1000000;
  static constexpr float kMaxSpeed = 100.0f;

  sw::TrackSegment* track = nullptr;
  GamePlayManager* manager = nullptr;
  sw::test::Train train;
  TrainMovementScript* movement = nullptr;
  std::vector<TrainCollisionHandler*> handlers;  // by car; handlers[0] is the engine's
  sw::Text* limit_text = nullptr;                // the HUD's speed-limit read-out

  TrainScene() {
    ResetRunStatics();
    track = &Track("Line", sw::StraightTrack({}, 2000.0f));
    manager = &MakeManager(engine);
    limit_text = &Make("MaxSpeedText").AddComponent<sw::Text>();
    train = MakeTrain({.cars = 2});
    train.consist->PlaceOnTrack(*track, kStartFront_m);
    movement = &train.root->AddComponent<TrainMovementScript>();
    movement->_EngineRigidBody = train.cars[0];
    movement->_iConstantForMoveVelocity = kTorqueConstant;
    movement->_fMaxSpeedOfTrain = kMaxSpeed;
    for (int i = 0; i < 4; ++i)
      movement->_WheelRigidBodys.emplace_back(train.wheels[i]);
    for (sw::Body* car : train.cars) {
      handlers.push_back(&car->Object().AddComponent<TrainCollisionHandler>());
    }
    handlers[0]->IsEngine = true;
    movement->_scrEngineColliderScript = handlers[0];
  }

  // Created without ever starting: its fields are the controls, its operations run on call.
  static GamePlayManager& MakeManager(sw::Engine& engine) {
    sw::Scene& scene = engine.ActiveScene();
    scene.BeginBatch();
    GamePlayManager& gpm = engine.CreateObject("GamePlayManager").AddComponent<GamePlayManager>();
    gpm.SetEnabled(false);
    scene.EndBatch();
    return gpm;
  }

  // A trigger box across the track centred at `z_m`.
  Volume AddVolume(const std::string& name, float z_m, eTRIGGER_STATE kind,
                   sw::SceneObject* parent = nullptr, float length_m = 2.0f) {
    Volume v;
    v.object = &Make(name, parent);
    v.object->SetPosition({0.0f, 1.5f, z_m});
    v.trigger = &v.object->AddComponent<TriggerPropertiesForTrain>();
    v.trigger->mTriggerState = kind;
    v.collider =
        &v.object->AddComponent<sw::Collider>(sw::Vec3(6.0f, 4.0f, length_m), sw::Vec3(0.0f), true);
    return v;
  }

  // A solid box across the track centred at `z_m`.
  sw::Collider& AddObstacle(const std::string& name, float z_m, const std::string& tag) {
    sw::SceneObject& obstacle = Make(name);
    obstacle.SetTag(tag);
    obstacle.SetPosition({0.0f, 1.5f, z_m});
    return obstacle.AddComponent<sw::Collider>(sw::Vec3(4.0f, 3.0f, 1.0f));
  }

  float FrontZ() const { return train.cars[0]->Object().Position().z + kCarHalfLength_m; }
  float RearZ() const { return train.cars.back()->Object().Position().z - kCarHalfLength_m; }

  // Runs physics steps until `done` holds, at most `max_steps`; false when it never held.
  template <class Done>
  bool StepUntil(Done done, int max_steps = 5000) {
    for (int i = 0; i < max_steps; ++i) {
      if (done()) return true;
      Steps(1);
    }
    return done();
  }
};

}  // namespace game::test
