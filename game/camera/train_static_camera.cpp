#include "game/camera/train_static_camera.h"
