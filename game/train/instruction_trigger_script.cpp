#include "game/train/instruction_trigger_script.h"
