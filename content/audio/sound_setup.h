#pragma once
// The sound controller every scene holds: its sources, their clips, loop flags and volumes.
//
// - Clips come from the game's synthesiser, made the first time a scene of the process asks
//   for them and kept in the engine's AudioSystem under their names, so later scenes reuse them.
// - The engine loops follow the train's kind: a steam or coal engine chuffs, idling slowly,
//   faster when running and fastest at speed; an electric or solar one hums, its motors whining
//   higher the faster it runs.
// - The sources sit on the children of "SoundSources", made before "SoundController" so they
//   are live when the controller starts the music at its creation. Call it while a scene is
//   being built.

#include "content/trains/train_model.h"

namespace game {
class SoundController;
}

namespace sw {

class Scene;

// The background music of a scene: the tune loud in the front end, low under the engine while
// driving.
enum class SceneMusic { kFrontEnd, kDriving };

game::SoundController& AddSoundController(Scene& scene, SceneMusic music,
                                          TrainKind engine = TrainKind::kSteam);

}  // namespace sw
