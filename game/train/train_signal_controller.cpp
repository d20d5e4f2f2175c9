#include "game/train/train_signal_controller.h"

namespace game {

void TrainSignalController::SetSignaltoRed() {}

}  // namespace game
