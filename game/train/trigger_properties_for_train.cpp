#include "game/train/trigger_properties_for_train.h"
