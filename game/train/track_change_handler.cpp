#include "game/train/track_change_handler.h"

namespace game {

void TrackChangeHandler::OnChangeTrackClick() {}

}  // namespace game
