# The layers of Classes, lowest first, as the layer check reads them: a file may include the
# headers of its own layer and of the layers below. engine/ and platform/ lie under them all and
# include nothing of Classes. What a lower layer needs of a higher one it asks through a service
# the application fills at start (Widgets/WidgetServices, Widgets/GameServices).
set(VILLAGE_LAYERS
    "Base Misc Protocol"                                 # foundation and the wire records
    "DataManager NetManager Audio"                       # tables and settings, the transport, sound
    "Village Projectile"                                 # the model (headless: cmake/HeadlessCheck.cmake)
    "Asprite BSprite GameObject Widgets"                 # views, animation formats and widgets
    "UI"                                                 # the windows
    "SceneManager GameManager"                           # the scene and the mode managers
    "AppDelegate Session ArcherProjectileTest ParticleTest")  # the application and its session

# Includes that still reach upwards, each as "<file under Classes> <header>". PENDING: each goes
# when its reach moves behind a service; the check refuses every other upward include.
set(VILLAGE_LAYER_EXCEPTIONS
    # the game manager's class lives with the application; the mode managers and the scene ask it
    "GameManager/BattleManager.cpp AppDelegate/GameManager.h"
    "GameManager/BattleManagerViews.cpp AppDelegate/GameManager.h"
    "GameManager/GameResourceManager.cpp AppDelegate/GameManager.h"
    "SceneManager/MainScene.cpp AppDelegate/AppDelegate.h"
    "SceneManager/MainScene.cpp AppDelegate/GameManager.h"
    "SceneManager/MainScene.cpp AppDelegate/JFunction.h"
    "SceneManager/VillageLayer.cpp AppDelegate/GameManager.h"
    "SceneManager/VillageLayerBattleTouch.cpp AppDelegate/GameManager.h"
    "SceneManager/VillageLayerBuying.cpp AppDelegate/GameManager.h"
    "SceneManager/VillageLayerTouch.cpp AppDelegate/GameManager.h"
    # views that still reach the village layer and the mode managers
    "GameObject/Building/BuildingSprite.cpp GameManager/BattleManager.h"
    "GameObject/Building/BuildingSprite.cpp SceneManager/VillageLayer.h"
    "GameObject/Building/BuildingSpriteBars.cpp SceneManager/VillageLayer.h"
    "GameObject/Building/BuildingSpriteShop.cpp GameManager/BuildManager.h"
    "GameObject/Building/OtherBuildingSprites.cpp GameManager/BuildManager.h"
    "GameObject/Misc/BuildingSelectIndicator.cpp GameManager/BuildManager.h"
    "GameObject/Misc/BuildingSelectIndicator.cpp SceneManager/VillageLayer.h"
    "GameObject/Projectile/ProjectileViews.cpp SceneManager/VillageLayer.h"
    "GameObject/Unit/UnitSprite.cpp GameManager/BattleManager.h")
