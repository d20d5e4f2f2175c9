#pragma once
// The menu's diorama: a model railway on a table under a warm lamp. A green board with a wooden
// frame on four legs, an oval of track ("MenuTrack0".."MenuTrack3", joined in a ring), a
// station with its platform, trees and low hills, a pond with a toy boat drifting across it
// ("MenuBoat"), a station master pacing the platform ("MenuStationMaster", walking by his
// CharacterAnimator's request), a weather vane turning on a cottage ("MenuWeatherVane"), and a
// locomotive with one coach of the given model ("MenuTrain") standing on the near straight. The
// train runs on its own through MenuTrainMovement on its engine's wheels, which waits disabled
// until the intro ends; a few birds ("MenuBirds") trail it by followTrain, and a semaphore
// ("MenuSignal") on the right-hand curve shows danger ("SignalDanger") from when the engine has
// passed it until it reaches the far straight, else clear ("SignalClear"), each switched by a
// PathEnabler_zel volume on the track. The board is centred on the origin with its top just
// under the rails (y = 0).

#include "content/trains/train_model.h"
#include "platform/core/math.h"

namespace game {
class MenuTrainMovement;
}

namespace sw {

class Scene;

// The oval: two straights along x joined by half circles, centred on the origin.
inline constexpr float kMenuLoopStraight_m = 36.0f;
inline constexpr float kMenuLoopRadius_m = 20.0f;
inline constexpr char kMenuTrain[] = "MenuTrain";
inline constexpr char kMenuStationMaster[] = "MenuStationMaster";
inline constexpr char kMenuWeatherVane[] = "MenuWeatherVane";
inline constexpr char kMenuBirds[] = "MenuBirds";
inline constexpr char kMenuSignal[] = "MenuSignal";
inline constexpr char kMenuSignalClear[] = "SignalClear";
inline constexpr char kMenuSignalDanger[] = "SignalDanger";

game::MenuTrainMovement& BuildMenuDiorama(Scene& scene, const TrainModel& model);

}  // namespace sw
