// Fixture of the headless check: a model source that reaches the scene must be refused.
#include "SceneManager/MainScene.h"
