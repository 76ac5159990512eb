#include "game/core/Keys.h"
