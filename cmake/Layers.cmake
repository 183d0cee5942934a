# The layers of Classes, lowest first, as the layer check reads them: a file may include the
# headers of its own layer and of the layers below. engine/ and platform/ lie under them all and
# include nothing of Classes. What a lower layer needs of a higher one it asks through a service
# or a port it owns, which the higher one fills (Widgets/WidgetServices, Widgets/GameServices,
# GameObject/MapPorts.h, SceneManager/SceneServices); no include is let through upwards.
set(VILLAGE_LAYERS
    "Base Misc Protocol"                                 # foundation and the wire records
    "DataManager NetManager Audio"                       # tables and settings, the transport, sound
    "Village Projectile"                                 # the model (headless: cmake/HeadlessCheck.cmake)
    "Asprite BSprite GameObject Widgets"                 # views, animation formats and widgets
    "UI"                                                 # the windows
    "SceneManager GameManager"                           # the scene and the mode managers
    "AppDelegate Session ArcherProjectileTest ParticleTest")  # the application and its session
