// Fixture of the layer check: a window that includes the game manager must be refused.
#include "AppDelegate/GameManager.h"
