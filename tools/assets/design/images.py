"""The placeholder pictures of the client: sprite sheets and standalone images.

Every picture is a flat colour with a 1-pixel darker border. Sizes follow what the code
expects of each picture:

- a nine-slice background given cap insets (x, y, w, h: the centre patch) must be larger than
  x + w across and y + h down, so the right and bottom caps are not empty;
- a layout button without "adjust-background" takes its frame's size, so the frame fits the
  window it sits in;
- the loading screen's pictures keep the design resolution 1136 x 640.

Colours are (r, g, b) or (r, g, b, a). Frame names are global in the sprite-frame cache, so a
sheet that nothing reads from yet carries one small frame with a name of its own.
"""

# A frame is (name, width, height, colour) or (name, width, height, colour, shape): shapes are
# drawn without a border ("diamond", "edge_ur", "edge_dr", "edge_ul", "edge_dl" the sides of the
# diamond filling the frame, "disc", "ring", "hand").
TILE_W, TILE_H = 104, 78
OUTLINE_EDGE_WIDTH = 0.12  # of the diamond's half size
OUTLINE_PIECES = [
    (prefix + piece, TILE_W, TILE_H, colour, shape)
    for prefix, fill, edge in (("r", (230, 30, 30, 96), (240, 24, 24)), ("w", (255, 255, 255, 80), (255, 255, 255)))
    for piece, colour, shape in (("base.png", fill, "diamond"), ("upright.png", edge, "edge_ur"),
                                 ("downright.png", edge, "edge_dr"), ("upleft.png", edge, "edge_ul"),
                                 ("downleft.png", edge, "edge_dl"))
]


def _explosion(name, count, size, hot, cold):
    frames = []
    for i in range(1, count + 1):
        t = (i - 1) / max(count - 1, 1)
        colour = tuple(int(h + (c - h) * t) for h, c in zip(hot, cold))
        frames.append((name % i, size - 8 + int(8 * t), size - 8 + int(8 * t), colour, "disc"))
    return frames


EFFECT_FRAMES = (_explosion("explosion_hit_%d.png", 12, 40, (255, 240, 120), (200, 80, 30)) +
                 _explosion("wizard_%d.png", 3, 48, (200, 220, 255), (90, 110, 230)) +
                 _explosion("mortar_explosion_%d.png", 6, 32, (255, 220, 100), (150, 90, 50)) +
                 _explosion("rocket_explosion_%d.png", 4, 28, (255, 250, 180), (230, 110, 40)) +
                 _explosion("expend_unit_%d.png", 4, 40, (240, 255, 240), (120, 220, 140)) +
                 _explosion("nesk_and_pavo_explosion_%d.png", 4, 40, (255, 200, 240), (200, 60, 160)) +
                 # The flash of a hit building.
                 [("unitHitEffect%d.png" % i, 36 + 6 * i, 36 + 6 * i, (255, 255, 200 - 60 * i), "disc") for i in range(3)] +
                 # The marker on a building a troop picked as its target.
                 [("aim_%d.png" % i, 40 + 4 * i, 40 + 4 * i, (255, 60, 40), "ring") for i in range(1, 4)])

# The picture round the village, drawn at 1 / BACKGROUND_SCALE of the layer's units: grass with
# the lattice of the 44 x 44 tile grid (map units: a tile is 100 across, the grid -2200 to 2200),
# its centre (the map's origin) BACKGROUND_ORIGIN pixels from the lower left.
BACKGROUND = "main_background_half.png"
BACKGROUND_SIZE = (1100, 850)
BACKGROUND_ORIGIN = (550, 450)  # the layer anchors it at (0.5, 450 / 850)
BACKGROUND_SCALE = 4.3333
BACKGROUND_COLOURS = {"outside": (46, 92, 40), "grass": (72, 136, 58), "lattice": (108, 172, 84)}
BACKGROUND_LINE = 4.5  # map units either side of a tile line

# The bars over objects on the map: a back and the fills drawn over it (fills are 4 pixels
# narrower and lower, so the back's border frames them); the donation bar is larger.
MAP_BAR_FRAMES = [
    ("process_small_back.png", 64, 12, (30, 30, 30)),
    ("process_unit_purple.png", 60, 8, (190, 70, 220)),
    ("process_small_green.png", 60, 8, (80, 210, 60)),
    ("process_small_yellow.png", 60, 8, (240, 210, 50)),
    ("process_build_red.png", 60, 8, (220, 50, 40)),
    ("process_donate_back.png", 96, 16, (30, 30, 30)),
    ("process_donate_color.png", 92, 12, (240, 160, 40)),
]
# Troop icons (the "IconExportName" of the troops table), shown by a training bar.
# The upgrade windows: the compared rows (back, current and next bars, icons), the ground under
# the next level's picture, the town hall's limit notice, the cost icon and the unlock list's
# cell and badge.
UPGRADE_WINDOW_FRAMES = [
    ("upgrade_row_back.png", 300, 40, (214, 198, 160)),
    ("upgrade_bar_now.png", 260, 14, (236, 184, 40)),
    ("upgrade_bar_next.png", 260, 14, (110, 210, 80)),
    ("upgrade_base.png", 200, 110, (120, 168, 80), "diamond"),
    ("upgrade_notice_back.png", 300, 60, (60, 40, 32, 220)),
    ("sunshine_icon.png", 30, 30, (240, 200, 40), "disc"),
    ("camp_info_hitpoint.png", 32, 32, (220, 60, 60), "disc"),
    ("icon_gold_capacity.png", 32, 32, (240, 200, 40)),
    ("icon_gold_produce_speed.png", 32, 32, (250, 226, 120)),
    ("icon_elixir_capacity.png", 32, 32, (210, 60, 200)),
    ("icon_elixir_produce_speed.png", 32, 32, (230, 140, 230)),
    ("icon_troop_capacity.png", 32, 32, (200, 120, 60)),
    ("icon_spell_capacity.png", 32, 32, (120, 100, 230)),
    ("icon_damage.png", 32, 32, (230, 90, 40), "diamond"),
    ("icon_bullet.png", 32, 32, (150, 150, 160), "disc"),
    ("unlock_bg.png", 96, 96, (236, 222, 184)),
    ("number_bg.png", 44, 22, (60, 40, 32)),
]
# The information windows: the back of the slot rows, a troop's or spell's slot (taken, free, the
# saved army's) and the level star.
INFO_WINDOW_FRAMES = [
    ("info_troop_back.png", 500, 150, (214, 198, 160)),
    ("camp_info_occupied_spot.png", 52, 64, (120, 150, 200)),
    ("camp_info_blank_spot.png", 52, 64, (196, 184, 150)),
    ("camp_info_spot_template.png", 40, 50, (150, 170, 120)),
    ("star_bs.png", 10, 10, (250, 210, 40), "diamond"),
]

# The training window: its finish and paging buttons, the troop buttons' panel (and its locked
# form), cost back and information button, the prompt line's backs, the queue board's arrow,
# progress bar and cancel mark (the stars and the army strip's spots are the information
# windows'); the troop and spell information windows' big pictures and row icons.
TRAINING_WINDOW_FRAMES = [
    ("button_train_gem.png", 64, 44, (72, 200, 96)),
    ("button_leftarrow.png", 46, 72, (232, 176, 48)),
    ("button_replay.png", 46, 72, (232, 176, 48)),
    ("icon_train_info.png", 64, 80, (214, 198, 160)),
    ("lab_iconback_no.png", 64, 80, (150, 140, 120)),
    ("icon_resource_back.png", 56, 20, (60, 40, 32, 200)),
    ("shop_item_info.png", 18, 18, (90, 150, 230), "disc"),
    ("icon_prompt_back.png", 500, 28, (60, 40, 32, 200)),
    ("train_hint_back_red.png", 500, 28, (200, 40, 32, 220)),
    ("train_arrow.png", 500, 90, (180, 160, 120)),
    ("process_back_train.png", 60, 12, (30, 30, 30)),
    ("process_train.png", 56, 8, (80, 210, 60)),
    ("cancel_btn.png", 14, 14, (200, 60, 50), "disc"),
    ("produce_sunshine_speed.png", 32, 32, (250, 226, 120)),
    ("icon_hitpoint.png", 32, 32, (220, 60, 60), "disc"),
    ("spell_capacity.png", 32, 32, (120, 100, 230)),
    ("spell_add_speed.png", 140, 140, (90, 200, 230)),
] + [("big_%s.png" % key, 120, 120, colour)
     for key, colour in (("barbarian", (230, 140, 40)), ("archer", (240, 120, 180)), ("goblin", (70, 180, 60)),
                         ("giant", (150, 90, 40)), ("wall_breaker", (190, 160, 230)),
                         ("goblin_balloon", (240, 220, 60)), ("wizard", (60, 100, 220)), ("healer", (250, 240, 200)),
                         ("tolvak", (140, 30, 30)), ("dragon", (120, 40, 160)))
] + [(name, 100, 100, colour, "disc") for name, colour in (
    ("spell_lightning.png", (250, 240, 140)), ("spell_heal.png", (250, 220, 90)),
    ("spell_haste.png", (220, 80, 220)), ("spell_jump.png", (120, 220, 120)))]

# The laboratory's research window: a research slot's board and the lock over the second; the
# brewing window's panel of a spell the laboratory has not unlocked yet.
LAB_WINDOW_FRAMES = [
    ("lab_item_board.png", 370, 196, (196, 180, 140)),
    ("lab_item_lock.png", 56, 68, (110, 100, 90)),
    ("icon_train_noinfo.png", 64, 80, (160, 150, 132)),
]

TROOP_ICON_FRAMES = [
    ("icon_%s.png" % key, 40, 40, colour)
    for key, colour in (("barbarian", (230, 140, 40)), ("archer", (240, 120, 180)), ("goblin", (70, 180, 60)),
                        ("giant", (150, 90, 40)), ("wall_breaker", (190, 160, 230)),
                        ("goblin_balloon", (240, 220, 60)), ("wizard", (60, 100, 220)), ("healer", (250, 240, 200)),
                        ("tolvak", (140, 30, 30)), ("dragon", (120, 40, 160)))
]

# Over the home buildings: the troops-full sign of barracks and camps, the laboratory's smoke ring,
# and the icons of the heroes ("IconExportName" of the heroes table) on a throne's healing bar.
HOME_BUILDING_FRAMES = (
    [("train_fulltag.png", 72, 28, (220, 40, 40)),
     ("smoke_ring.png", 49, 49, (235, 235, 235, 200), "ring")] +
    [("hero_%s.png" % key, 40, 40, colour)
     for key, colour in (("pavoloset", (230, 190, 60)), ("nebodar", (90, 160, 230)), ("doruven", (160, 90, 200)),
                         ("kotamir", (80, 190, 120)), ("fentor", (200, 110, 60)))]
)

# What a troop leaves and carries on the map: the rising ghost, the tombstone on its tile, the
# shadow under it; and the clan-castle tower picture.
UNIT_REMAINS_FRAMES = [
    ("ghost.png", 40, 48, (235, 235, 250, 220)),
    ("tombstone.png", 36, 40, (140, 140, 150)),
    ("UnitShadow.png", 48, 24, (0, 0, 0, 100), "diamond"),
    ("ClanTower.png", 80, 120, (170, 120, 70)),
]
# A troop struck by a tesla: a spark in four frames; the ring under a healer by level.
UNIT_EFFECT_FRAMES = (
    [("tesla_spark_%d.png" % i, 12 + 4 * i, 12 + 4 * i, (150, 200, 255), "ring") for i in range(1, 5)] +
    [("healer_unit_ring1.png", 60, 30, (250, 240, 160, 160), "diamond"),
     ("healer_unit_ring2.png", 60, 30, (255, 220, 90, 180), "diamond")]
)
# Over and under a hero: the user icon beside its bar, its fall in five frames (a cloud that
# spreads and fades), and the hit picture its blow leaves on the victim.
HERO_FRAMES = (
    [("icon_user.png", 40, 40, (90, 150, 230))] +
    [("effect_hero_die%d.png" % i, 24 + 4 * i, 24 + 4 * i, (250, 250, 255, 230 - 40 * i), "disc") for i in range(5)] +
    [("attackeffect%03d.png" % i, 28 + 6 * i, 28 + 6 * i, (255, 240 - 30 * i, 120), "ring") for i in range(5)]
)

# Shots and spells: pictures the projectile views open by file, and the frames they animate with
# (the mortar shell's spin, the tesla bolt's flicker, KoTaMir's bolt) and the healer's orb.
PROJECTILE_IMAGES = [
    ("archer_projectile.png", 40, 6, (230, 220, 190)),
    ("wizard_projectile.png", 256, 12, (140, 170, 255, 220)),
    ("balloon_projectile.png", 14, 14, (60, 60, 60)),
    ("cannon_projectile.png", 14, 14, (40, 40, 44)),
    ("mortar_projectile_1.png", 16, 16, (70, 60, 50)),
    ("xbow_projectile.png", 44, 6, (200, 80, 200)),
    ("rocket_projectile.png", 30, 8, (220, 90, 40)),
    ("rocket_projectile2.png", 34, 9, (240, 120, 40)),
    ("rocket_projectile3.png", 38, 10, (250, 160, 60)),
    ("tesla_projectile_1.png", 256, 24, (150, 200, 255, 220)),
    ("kotamir_projectile0.png", 28, 10, (170, 90, 230)),
    ("doruven_projectile.png", 18, 18, (90, 200, 110)),
    ("dragon_projectile2_0.png", 48, 24, (250, 120, 40, 220)),
    ("dragon_projectile3_0.png", 56, 28, (250, 70, 30, 220)),
]
PROJECTILE_FRAMES = (
    [("healer_projectile.png", 20, 20, (255, 240, 170, 230), "ring")] +
    [("mortar_projectile_%d.png" % i, 16, 16, (70 + 10 * i, 60, 50)) for i in range(1, 8)] +
    [("tesla_projectile_%d.png" % i, 256, 16 + 4 * i, (150, 200, 255, 240 - 30 * i)) for i in range(1, 4)] +
    [("kotamir_projectile%d.png" % i, 28, 10, (170 + 15 * i, 90, 230)) for i in range(0, 4)]
)

# The spells' areas (layouts/<name>.layout, one per spell and level): a disc in the spell's
# colour that grows with the level, played by the "SpellAnimation" timeline.
SPELL_LAYOUTS = [
    ("spell_thunder%d", (250, 240, 140)),
    ("spell_heal_level%d", (250, 220, 90)),
    ("spell_haste_level%d", (220, 80, 220)),
    ("spell_jump_level%d", (120, 220, 120)),
]

# Under and around a building. The ground batch draws barriers by size class (2, 3, 4), grass
# patches by width (1 to 5 tiles of 104 x 78) and the remains of destroyed buildings, so they share
# its texture; the shadow (scaled by the footprint) and the placement cushions are plain sprites.
GROUND_DECORATION_FRAMES = (
    [("building_barrier%d.png" % c, 60 * c, 34 * c, (200, 170, 60)) for c in (2, 3, 4)] +
    [("building_grass%d.png" % w, min(104 * w, 500), min(78 * w, 375), (96, 150, 60), "diamond") for w in range(1, 6)] +
    [("Relic_%d.png" % i, 150, 90, colour, "diamond")
     for i, colour in enumerate(((90, 80, 70), (110, 96, 80), (130, 112, 90)))] +
    [("Relic.png", 150, 90, (100, 90, 76), "diamond")]
)
BUILDING_GROUND_FRAMES = (
    [("building_shadow.png", 150, 90, (0, 0, 0, 90), "diamond")] +
    [("building_cushion%d.png" % w, min(104 * w, 500), min(78 * w, 375), (230, 230, 220, 160), "diamond")
     for w in range(1, 6)]
)

# The building button bar: the square back of every button and the buttons' icons (the gem,
# gold and elixir icons are shared with other screens).
BUTTON_BAR_FRAMES = [
    ("button_info.png", 88, 88, (70, 96, 128)),
    ("icon_info.png", 44, 44, (90, 170, 240)),
    ("icon_upgrade.png", 44, 44, (110, 210, 80)),
    ("icon_cancel_upgrade.png", 44, 44, (220, 70, 60)),
    ("icon_request.png", 44, 44, (240, 190, 70)),
    ("icon_laboratory.png", 44, 44, (120, 200, 220)),
    ("spell_train.png", 44, 44, (200, 110, 230)),
    ("icon_clan.png", 44, 44, (230, 150, 60)),
    ("icon_train.png", 44, 44, (220, 120, 50)),
    ("icon_quick_train.png", 44, 44, (250, 220, 80)),
    ("icon_xbow_upload.png", 44, 44, (170, 120, 220)),
    ("icon_wall_horizontal.png", 48, 24, (150, 150, 160)),
    ("icon_wall_turn.png", 24, 48, (150, 150, 160)),
]
# The cloud transition: two banks shown at twice their size (700 x 800 covers a 768 high window
# from either side), and the ten frames of the character running over them during a search.
CLOUD_FRAMES = [
    ("cloud_left.png", 350, 400, (244, 246, 252), "cloud_l"),
    ("cloud_right.png", 350, 400, (244, 246, 252), "cloud_r"),
]
RUNNER_FRAMES = [("animation_tamir_korvel%d.png" % i, 40, 48, (200 + 5 * i, 120 + 8 * i, 60), "disc")
                 for i in range(1, 11)]

# The home HUD, laid out for a 768 high screen: the player panel's bars and buttons, the badges,
# the resource bar's fills, the attack and shop buttons.
HOME_HUD_FRAMES = [
    ("process_big.png", 200, 34, (40, 36, 32, 220)),
    ("process_exp.png", 190, 24, (90, 200, 255)),
    ("boyIcon.png", 28, 28, (80, 140, 240), "disc"),
    ("girlIcon.png", 28, 28, (240, 110, 170), "disc"),
    ("icon_builder.png", 96, 64, (150, 110, 60)),
    ("icon_hint_red.png", 32, 32, (220, 40, 40), "disc"),
    ("icon_colorpacks.png", 72, 72, (230, 120, 200)),
    ("vip_icon_back.png", 108, 85, (120, 60, 160)),
    ("vip_gold.png", 64, 40, (250, 210, 60)),
    ("process_mini_2.png", 180, 30, (40, 36, 32, 220)),
    ("icon_cup.png", 40, 40, (250, 200, 40), "disc"),
    ("icon_shield_no.png", 40, 40, (150, 150, 160), "disc"),
    ("icon_quest_newbie.png", 80, 80, (230, 190, 90)),
    ("icon-pray.png", 80, 80, (200, 220, 250)),
    ("icon_attack.png", 150, 150, (210, 70, 50), "disc"),
    ("icon_shop.png", 150, 150, (240, 190, 50), "disc"),
    ("icon_add.png", 36, 36, (90, 190, 70), "disc"),
    ("process_gold.png", 170, 22, (240, 200, 40)),
    ("process_elixir.png", 170, 22, (210, 60, 200)),
]

# The battle HUD: the Next and end-battle buttons, the star frame with its stars, the troop
# board's bar (caps (20, 33, 13, 13): wider than 33, taller than 46), its separator, the locked
# hero slot (room for its two captions); the cards' level stars are the information windows'.
BATTLE_HUD_FRAMES = [
    ("button_next.png", 120, 84, (240, 170, 40)),
    ("button_endBattle.png", 160, 52, (200, 56, 44)),
    ("icon_process_frame.png", 150, 100, (40, 36, 32, 200)),
    ("star1.png", 120, 120, (250, 220, 50), "disc"),
    ("bar_troop.png", 64, 64, (70, 56, 40, 220)),
    ("troop_board_line.png", 4, 100, (200, 180, 120)),
    ("lockhero.png", 84, 84, (96, 96, 108)),
]

# The result screens: the frame of a spent troop's item (room for the icon, its count and five
# level stars), the empty star places, the VIP arrow beside the gold, the return button; the
# characters of a lost and a won battle, a pose a frame.
RESULT_SCREEN_FRAMES = [
    ("avatar_frame_bs.png", 70, 84, (214, 198, 160)),
    ("result_star_slot.png", 64, 64, (70, 64, 56, 200), "disc"),
    ("icon_vip_up.png", 28, 36, (90, 210, 80)),
    ("button_result_return.png", 220, 60, (88, 176, 64)),
    # The replay and visit HUDs' way home; the visited player's level star.
    ("icon_return_home.png", 96, 64, (60, 120, 220)),
    ("icon_level_star.png", 48, 48, (70, 130, 230), "diamond"),
]
RESULT_CHARACTER_FRAMES = (
    [("animation_quessa_marrik%d.png" % i, 80, 100, (120 + 10 * i, 90, 160 - 10 * i), "disc") for i in range(1, 6)] +
    [("animation_ruven_dovrin%d.png" % i, 80, 100, (240, 170 + 8 * i, 60), "disc") for i in range(1, 9)])

# The hero panels: the portraits ("BigPicture" of the heroes table), the carousel's arrows, guard
# mark, information and battle buttons and health bar; the ability icons, the radar's ground, the
# explanation bubble, the book and the experience card; the stretched frames of the avatar, the
# card and ability area (caps 25, 80, 15, 45) and the use button.
HERO_PANEL_FRAMES = (
    [("hero_big_%s.png" % key, 160, 200, colour)
     for key, colour in (("pavoloset", (230, 190, 60)), ("nebodar", (90, 160, 230)), ("doruven", (160, 90, 200)),
                         ("kotamir", (80, 190, 120)), ("fentor", (200, 110, 60)))] +
    [("hero_turn_left.png", 56, 80, (248, 208, 40)),
     ("hero_turn_right.png", 56, 80, (248, 208, 40)),
     ("hero_guard_check.png", 40, 40, (90, 200, 70), "disc"),
     ("hero_info_button.png", 40, 40, (90, 170, 240), "disc"),
     ("hero_battle_button.png", 170, 64, (210, 70, 50)),
     ("hero_back_button.png", 48, 48, (120, 120, 130)),
     ("hero_hp_back.png", 240, 22, (40, 36, 32)),
     ("hero_hp_bar.png", 236, 18, (80, 210, 60)),
     ("hero_exp_bar.png", 236, 18, (90, 200, 255)),
     ("train_to_damage.png", 40, 40, (230, 90, 40), "diamond"),
     ("train_to_hero.png", 40, 40, (200, 110, 230), "diamond"),
     ("train_to_resource.png", 40, 40, (240, 200, 40), "diamond"),
     ("train_to_defensive.png", 40, 40, (150, 150, 160), "diamond"),
     ("hero_ability_item.png", 64, 64, (70, 96, 128), "disc"),
     ("hero_pentagon.png", 240, 240, (150, 120, 84), "disc"),
     ("bubble_hero_train.png", 220, 70, (250, 246, 230)),
     ("hero_book.png", 40, 48, (150, 90, 40)),
     ("hero_exp_card.png", 100, 130, (120, 200, 236)),
     ("hero_avatar_bg.png", 50, 50, (120, 84, 52)),
     ("hero_upgrade_bg.png", 60, 140, (214, 198, 160)),
     ("hero_button_bg.png", 50, 50, (96, 72, 48))]
)

# The quest list (a row's back drawn at half size and doubled), its tabs, bars, stars and done
# mark; the guide's portraits (the narrator first), its speech bubble, the dialogue strip of the
# prologue and the newbie quests, and the two frames of the claim window's character.
QUEST_FRAMES = [
    ("quest_item_bg.png", 411, 82, (234, 218, 178)),
    ("quest_tab.png", 180, 56, (150, 110, 70)),
    ("quest_tab_selected.png", 180, 56, (232, 184, 96)),
    ("quest_bar_back.png", 300, 22, (40, 36, 32)),
    ("quest_bar.png", 296, 18, (90, 200, 70)),
    ("quest_star.png", 30, 30, (250, 210, 40), "diamond"),
    ("quest_star_empty.png", 36, 36, (120, 100, 80), "diamond"),
    ("quest_done.png", 60, 60, (90, 180, 70), "disc"),
    ("quest_block_bg.png", 360, 300, (226, 214, 180)),
    ("dialogue_strip.png", 500, 90, (30, 26, 22, 220)),
    ("input_bg.png", 420, 150, (250, 246, 230)),
    ("quest_newbie.png", 120, 120, (120, 200, 236), "disc"),
    ("quest_daily.png", 120, 120, (240, 200, 40), "disc"),
    ("quest_trunk.png", 120, 120, (200, 110, 60), "disc"),
] + [(frame, 180, 240, colour) for frame, colour in (
    ("icon_guide.png", (120, 200, 236)), ("icon_guide2.png", (230, 190, 60)), ("guide_loset.png", (200, 110, 60)),
    ("guide_tamir.png", (80, 190, 120)), ("guide_ruven.png", (160, 90, 200)), ("guide_bodar.png", (90, 160, 230)))
] + [("animation_loset_pav%d.png" % i, 120, 160, (200 + 20 * i, 110, 60)) for i in (1, 2)]
# The prayer board: the front card of a slot, the card its reveal shows, the highlight behind a
# card during the spin (drawn at 1.3 times, a little larger than the card) and the reward icons
# the lottery table names.
PRAY_FRAMES = (
    [("pray_card.png", 120, 160, (96, 84, 150)),
     ("pray_card_reveal.png", 120, 160, (236, 200, 90)),
     ("pinkframe.png", 104, 136, (255, 120, 200))] +
    [("lottery_%s.png" % kind, 56, 56, colour, shape)
     for kind, colour, shape in (("gold", (240, 200, 40), "diamond"), ("elixir", (210, 60, 200), "diamond"),
                                 ("gem", (72, 200, 96), "diamond"), ("exp", (90, 200, 255), "disc"),
                                 ("troop", (200, 90, 60), "disc"), ("card", (120, 200, 236), "disc"),
                                 ("hero", (230, 190, 60), "disc"))]
)

# Sheet file (relative to Resources/) -> (texture file beside it, [(frame, width, height, colour)]).
# The home HUD's side panels, the quest button's glow and the chat panel's header and buttons.
SIDE_PANEL_FRAMES = [
    ("backlight.png", 100, 100, (255, 236, 140, 210), "disc"),
    ("icon_triangle_left.png", 22, 30, (250, 250, 250), "tri_l"),
    ("icon_triangle_right.png", 22, 30, (250, 250, 250), "tri_r"),
    ("button_side_pop.png", 44, 88, (64, 64, 76)),
    ("right_pop_back.png", 120, 330, (40, 40, 48, 230)),
    ("button_mail.png", 84, 84, (90, 150, 220)),
    ("button_league.png", 84, 84, (220, 170, 60)),
    ("button_setting.png", 84, 84, (150, 150, 160)),
    # A scale-9 header: insets x 25, y 85, 12 x 20.
    ("chat_top_back.png", 64, 128, (86, 66, 44)),
    ("button_clan_info.png", 56, 56, (90, 170, 240), "disc"),
    ("button_chat_send.png", 64, 48, (88, 176, 64)),
    ("chat_tab.png", 110, 28, (110, 96, 80)),
    ("button_clan_search.png", 200, 60, (232, 176, 48)),
]
# The 40 clan badges, "1.png" to "40.png", each its own colour.
CLAN_LOGO_FRAMES = [("%d.png" % i, 64, 64, ((37 * i) % 200 + 40, (71 * i) % 200 + 40, (113 * i) % 200 + 40), "disc")
                    for i in range(1, 41)]

# The clan screens: the clan and member rows (the rows stretch them across), the option bubbles
# by their number of buttons and their buttons, the clan view's panel, the level badge of a
# member row and the VIP badges of the VIP table's Icon column.
CLAN_SCREEN_FRAMES = [
    ("recommand_cell1.png", 500, 56, (226, 212, 176)),
    ("member_cell1.png", 500, 55, (226, 212, 176)),
    ("member_cell2.png", 500, 55, (208, 194, 158)),
    ("member_cell_selected.png", 500, 55, (188, 220, 150)),
    ("clan_level_icon.png", 36, 36, (90, 150, 230), "diamond"),
    ("clan_detail_back.png", 480, 220, (214, 198, 160)),
    ("button_clan_option.png", 160, 40, (232, 176, 48)),
    # A tab of the clan windows.
    ("clan_tab.png", 180, 44, (110, 96, 80)),
    # The clan windows' back button and the backs of their text inputs.
    ("back_button.png", 48, 48, (120, 120, 130), "disc"),
    ("clan_input_back.png", 500, 48, (250, 248, 240)),
    ("clan_textarea_back.png", 500, 120, (250, 248, 240)),
] + [("clan_option_pop%d.png" % n, 200, 60 + 50 * n, (250, 246, 230, 235)) for n in range(1, 5)] + [
    ("vip_icon_%d.png" % level, 44, 28, (150 + 10 * level, 90, 200 - 12 * level)) for level in range(1, 11)]
# The shop: its bars (caps (18, 18, 69, 69)), category buttons and their pictures, the item cards
# (buyable and grey) with their price plates, and the pictures of each kind of goods.
SHOP_FRAMES = [
    ("shop_bar_1136x640.png", 106, 96, (92, 64, 40)),
    ("shop_backBtn.png", 80, 60, (200, 150, 60)),
    ("shop_resource_bar.png", 220, 48, (40, 36, 32, 220)),
    ("shop_item_back.png", 240, 220, (176, 136, 88)),
    ("shop_item_belt.png", 240, 50, (150, 60, 40)),
    ("shop_type_treasure.png", 130, 130, (72, 200, 96), "disc"),
    ("shop_type_resource.png", 130, 130, (240, 200, 40), "disc"),
    ("shop_type_hero.png", 130, 130, (230, 120, 60), "disc"),
    ("shop_type_army.png", 130, 130, (200, 70, 60), "disc"),
    ("shop_type_defense.png", 130, 130, (120, 120, 140), "disc"),
    ("shop_type_shield.png", 130, 130, (90, 150, 230), "disc"),
    ("shop_item_background_960x640.png", 250, 320, (236, 222, 184)),
    ("shop_item_disable_background_960x640.png", 250, 320, (150, 150, 150)),
    ("shop_item_price_back_960x640.png", 210, 50, (90, 60, 40)),
    ("shop_item_price_disable_back_960x640.png", 210, 50, (100, 100, 100)),
    ("gold_big.png", 100, 80, (250, 210, 60), "diamond"),
    ("gold_middle.png", 80, 64, (250, 210, 60), "diamond"),
    ("gold_small.png", 60, 48, (250, 210, 60), "diamond"),
    ("elixir_big.png", 100, 80, (220, 80, 220), "diamond"),
    ("elixir_middle.png", 80, 64, (220, 80, 220), "diamond"),
    ("elixir_small.png", 60, 48, (220, 80, 220), "diamond"),
    ("big_pavo.png", 180, 200, (200, 90, 60)),
    ("big_bodar.png", 180, 200, (120, 160, 90)),
    ("big_ruven.png", 180, 200, (90, 120, 200)),
    ("big_tamir.png", 180, 200, (170, 90, 170)),
    ("big_fentor.png", 180, 200, (220, 180, 80)),
    ("card_exp.png", 80, 100, (120, 200, 250)),
    ("card_prop.png", 80, 100, (250, 160, 90)),
    ("shield_small.png", 60, 60, (90, 150, 230), "disc"),
    ("shield_middle.png", 80, 80, (90, 150, 230), "disc"),
    ("shield_big.png", 100, 100, (90, 150, 230), "disc"),
    ("shop_clock.png", 36, 36, (240, 240, 240), "disc"),
    ("free_hero_throne.png", 120, 40, (72, 200, 96)),
    ("firstPunch.png", 120, 40, (230, 60, 60)),
    ("sevenUnlock.png", 120, 40, (120, 120, 120)),
    ("alreadyHave.png", 120, 40, (60, 160, 60)),
    ("sale_off_line.png", 80, 6, (230, 40, 40)),
    ("sale_off_tag.png", 70, 70, (230, 40, 40)),
] + [("gem_pack_%d.png" % i, 40 + 8 * i, 40 + 8 * i, (60 + 20 * i, 200, 96 + 10 * i), "diamond") for i in range(1, 7)]

# The mail box: its tabs, the log rows' outcome frames and stars, the tiles of the troops used,
# the row buttons, and the inbox row's frame and stamp.
MAIL_FRAMES = [
    ("mail_tab.png", 200, 56, (150, 120, 80)),
    ("mail_victory_bg.png", 413, 85, (214, 226, 176)),
    ("mail_defeated_bg.png", 413, 85, (228, 190, 170)),
    ("mail_victory_text.png", 160, 40, (70, 150, 60)),
    ("mail_defeated_text.png", 160, 40, (180, 60, 50)),
    ("mail_star.png", 24, 24, (250, 210, 60), "diamond"),
    ("mail_star_bg.png", 24, 24, (120, 110, 100), "diamond"),
    ("mail_avatar_bg.png", 56, 64, (190, 170, 130)),
    ("mail_button_purple.png", 120, 44, (150, 90, 190)),
    ("mail_button_green.png", 120, 44, (88, 176, 64)),
    ("mail_button_red.png", 120, 44, (200, 72, 56)),
    ("mail_item_frame.png", 60, 60, (226, 214, 180)),
    ("mail_item_stamp.png", 80, 80, (180, 80, 60), "disc"),
]

# The activity centre, its pages and the VIP window (the card is the bulletin rows' too): the four nine-slice backgrounds (caps
# (25, 80, 25, 55)), the page buttons with their pictures and the mark over the current one, the
# login days' cells, ornaments, gift and reward frames, the announcements' divider, the offer
# pages' boxes, captions and pay buttons, the code frame, and the VIP level cards with their marks.
ACTIVITY_FRAMES = [
    ("red_Background.png", 76, 160, (150, 40, 36)),
    ("redNineSpriteBackground.png", 76, 160, (176, 56, 44)),
    ("redRightNineSpriteBackground.png", 76, 160, (120, 36, 32)),
    ("yellowNineSpriteBackground.png", 76, 160, (232, 200, 130)),
    ("activity_tab.png", 160, 76, (196, 120, 60)),
    ("activity_head_back.png", 360, 60, (110, 30, 28)),
    ("activity_head_name.png", 200, 40, (250, 210, 90)),
    ("bulletin_Button.png", 120, 40, (250, 230, 160)),
    ("firstRecharge_Name.png", 120, 40, (250, 200, 90)),
    ("giftCode_Name.png", 120, 40, (160, 230, 120)),
    ("uIInvitationCode_Button.png", 120, 40, (140, 200, 250)),
    ("hero_come.png", 120, 40, (250, 150, 80)),
    ("checkBox.png", 176, 84, (255, 240, 120, 110)),
    ("giftCode_Background.png", 76, 160, (240, 222, 180)),
    ("printing.png", 24, 24, (190, 150, 90)),
    ("icon_packs.png", 64, 64, (230, 90, 70)),
    ("dividing_Line.png", 500, 4, (200, 180, 120)),
    ("alfBox.png", 76, 160, (236, 220, 184)),
    ("alfBox_item.png", 100, 100, (214, 198, 160)),
    ("activity_caption.png", 200, 30, (250, 220, 120)),
    ("activity_pay_button.png", 200, 64, (88, 176, 64)),
    ("getPackage_String.png", 140, 36, (255, 250, 220)),
    ("payMoney_String.png", 140, 36, (255, 240, 190)),
    ("getaWard_Button.png", 140, 36, (255, 250, 220)),
    ("StringFrame.png", 30, 70, (150, 110, 60)),
    ("inputlogo.png", 64, 64, (230, 180, 70), "disc"),
    ("vip_choose.png", 180, 133, (255, 230, 120, 120)),
    ("vip_current.png", 24, 40, (250, 120, 40)),
    ("vip_panel_back.png", 76, 160, (70, 40, 90)),
] + [("vip_card_%d.png" % level, 150, 110, (130 + 10 * level, 80, 210 - 12 * level)) for level in range(1, 11)]
# The clan chat's cells and the troop donation window: the cells' separator, the window's frame
# (a scale-9 with insets of 20) and the back of a unit button.
CHAT_CELL_FRAMES = [
    ("separator_chat.png", 360, 2, (120, 110, 96)),
    ("donate_bubble.png", 60, 60, (236, 222, 184)),
    ("donate_avatar_bg.png", 96, 104, (176, 150, 110)),
]

SHEETS = {
    "UI/RGB5A1.plist": ("RGB5A1.png", [
        ("placeholder_rgb5a1.png", 16, 16, (128, 128, 128)),
    ]),
    "UI/UI.plist": ("UI.png", [
        # Message boxes: caps (25, 80, 25, 55) -> wider than 50, taller than 135; shown at 497 x 270.
        ("info_background9.png", 76, 160, (236, 222, 184)),
        # Server notice panel: caps (25, 90, 25, 55) -> wider than 50, taller than 145; shown at 684 x 520.
        ("background9sprite.png", 76, 170, (226, 214, 180)),
        # Set-name and text-entry frames: caps (20, 20, 20, 20); shown at 560 x 330 and 520 x 300.
        ("dialogue_frame9sprite.png", 60, 60, (120, 84, 52)),
        # Confirm / cancel buttons (the login button is shown at 124 x 47).
        ("button_chat_agree.png", 124, 47, (88, 176, 64)),
        ("button_chat_reject.png", 124, 47, (200, 72, 56)),
        # The boy / girl choice of the set-name dialog (240 apart in a 560 wide window).
        ("dialogue_confirm.png", 160, 60, (64, 140, 208)),
        # The dice button right of the 380 wide name field; also the notice's stretched button.
        ("button_normal.png", 60, 56, (232, 176, 48)),
        ("input_chat.png", 48, 48, (250, 250, 246)),
        ("button_close.png", 48, 48, (196, 56, 48)),
        ("icon_gem.png", 32, 32, (72, 200, 96)),
        # The collect button over gold and elixir collectors: a round back and its resource.
        ("icon_back.png", 60, 103, (250, 246, 230)),
        ("icon_gold.png", 36, 36, (240, 200, 40), "diamond"),
        ("icon_elixir.png", 36, 36, (210, 60, 200), "diamond"),
        ("arrows.png", 40, 56, (248, 208, 40)),
        # The confirm and cancel buttons of a building being placed.
        ("build_yes.png", 64, 64, (88, 176, 64)),
        ("build_no.png", 64, 64, (200, 72, 56)),
        # The tutorial hand (its fingertip at the top left) and the ring under the fingertip.
        ("guide_hand.png", 48, 64, (250, 214, 180), "hand"),
        ("guide_ring.png", 44, 44, (255, 255, 255), "ring"),
    ] + BUTTON_BAR_FRAMES + UPGRADE_WINDOW_FRAMES + INFO_WINDOW_FRAMES + TRAINING_WINDOW_FRAMES +
    LAB_WINDOW_FRAMES + HERO_PANEL_FRAMES + QUEST_FRAMES + PRAY_FRAMES + ACTIVITY_FRAMES),
    "UI/BattleUI.plist": ("BattleUI.png", [
        ("placeholder_battle_ui.png", 16, 16, (176, 64, 64)),
    ] + MAP_BAR_FRAMES + TROOP_ICON_FRAMES + UNIT_REMAINS_FRAMES + UNIT_EFFECT_FRAMES +
       HERO_FRAMES + HOME_BUILDING_FRAMES + BATTLE_HUD_FRAMES + RESULT_SCREEN_FRAMES),
    # The deploy-area outline: one tile each (a tile is 104 x 78 on the map), a tinted diamond and
    # its four sides; every piece sits at its tile's centre.
    "UI/GroundNode.plist": ("GroundNode.png", OUTLINE_PIECES + GROUND_DECORATION_FRAMES),
    "UI/ShopUI.plist": ("ShopUI.png", [
        ("placeholder_shop_ui.png", 16, 16, (208, 160, 64)),
    ] + SHOP_FRAMES),
    "UI/Clan.plist": ("Clan.png", [
        # The gem icon sits inside its right end.
        ("button_clan_create.png", 160, 56, (88, 176, 64)),
    ] + CLAN_LOGO_FRAMES),
    "UI/UserInfo.plist": ("UserInfo.png", [
        # The notice bar's back, stretched four times across.
        ("name_back.png", 240, 40, (40, 40, 48, 200)),
    ] + HOME_HUD_FRAMES + SIDE_PANEL_FRAMES),
    "UI/Log.plist": ("Log.png", [
        ("placeholder_log.png", 16, 16, (112, 112, 160)),
    ] + MAIL_FRAMES),
    # Explosion frames: discs that grow and cool from frame to frame.
    "EffectPicture/EffectPicture.plist": ("EffectPicture.png", EFFECT_FRAMES + PROJECTILE_FRAMES),
    "UI/build_mode.plist": ("build_mode.png", [
        ("placeholder_build_mode.png", 16, 16, (96, 176, 208)),
        # The selection indicator's arrows and one arc of the range ring (its base on the ring).
        ("arrow_ru.png", 28, 20, (120, 230, 90)),
        ("arrow_rd.png", 28, 20, (120, 230, 90)),
        ("arrow_lu.png", 28, 20, (120, 230, 90)),
        ("arrow_ld.png", 28, 20, (120, 230, 90)),
        ("eighth_circle.png", 330, 12, (255, 255, 255, 200)),
    ] + BUILDING_GROUND_FRAMES),
    "UI/animation.plist": ("animation.png", [
        ("placeholder_animation.png", 16, 16, (200, 120, 200)),
    ] + CLOUD_FRAMES + RUNNER_FRAMES + RESULT_CHARACTER_FRAMES),
    "UI/ClanUI.plist": ("ClanUI.png", [
        ("placeholder_clan_ui.png", 16, 16, (160, 120, 80)),
    ] + CLAN_SCREEN_FRAMES
       + CHAT_CELL_FRAMES),
}

# Images the code opens by file (relative to Resources/): (file, width, height, colour).
IMAGES = [
    ("loading.png", 1136, 640, (52, 92, 60)),
    ("tips_back.png", 640, 36, (24, 24, 24, 170)),
    ("progress_back.png", 560, 28, (40, 36, 32)),
    ("progress_fore.png", 552, 20, (236, 184, 40)),
    ("tovel_logo.png", 256, 144, (232, 232, 232)),
    # The under-attack notice's and the attacks-while-away list's pictures, in a 684 x 520 panel:
    # the defender at the right, the list's form at the left.
    ("attacked_role.png", 200, 300, (196, 88, 64)),
    ("attacked_form.png", 400, 360, (214, 198, 160)),
    # The quest-guide arrow, opened by file.
    ("arrows.png", 40, 56, (248, 208, 40)),
    ("bubble.png", 48, 48, (120, 200, 236, 200)),  # a decoration's placeholder
    # The debug scenes: the backgrounds for wide and narrow windows, and the duck (longer than
    # it is high, so its turn shows).
    ("game_data/gfx/sprite/vom.png", 1136, 640, (70, 110, 150)),
    ("vom_iphone.png", 960, 640, (70, 110, 150)),
    ("rubber-duck2.png", 120, 24, (250, 220, 40)),
    # The main scene's mask over the village, stretched to the screen: clear, so the village shows.
    ("mask.png", 568, 320, (0, 0, 0, 0)),
] + PROJECTILE_IMAGES

# The bitmap font "Numbers.fnt" (prices, counters, timers): block glyphs drawn from 5 x 7 cells,
# each cell NUMBERS_CELL pixels square, in white so labels tint them. The blank has no picture.
NUMBERS_FONT = "Numbers.fnt"
NUMBERS_TEXTURE = "Numbers.png"
NUMBERS_CELL = 4
NUMBERS_COLOUR = (255, 255, 255)
NUMBERS_GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    ",": ["00000", "00000", "00000", "00000", "00110", "00100", "01000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    "/": ["00001", "00001", "00010", "00100", "01000", "10000", "10000"],
    "%": ["11001", "11001", "00010", "00100", "01000", "10011", "10011"],
    "x": ["00000", "00000", "10001", "01010", "00100", "01010", "10001"],
    " ": None,
}

# Border colour: each colour channel times this factor (alpha kept).
BORDER_FACTOR = 0.6
# Sheet packing: rows no wider than this, frames this far apart.
SHEET_MAX_WIDTH = 512
SHEET_PADDING = 2


# Particle effects (Resources/particle/<name>.plist): every name the effects and projectiles tables
# list, and the building kinds' own glows. Each is a short burst of soft dots in its colour from one
# shared texture; looping glows emit for ever (duration -1).
PARTICLE_TEXTURE = "particle/particle_dot.png"
PARTICLE_GLOWS = {
    "TownHalleffect": (250, 220, 120), "GoldCollectorEffect": (250, 210, 60), "GoldStorageEffect": (250, 210, 60),
    "ElixirStorageEffect": (220, 80, 220), "ElixirEffect": (220, 80, 220),
}
# Streams that emit until their view stops them (the mortar's smoke trail, the dragon's breath).
PARTICLE_STREAMS = {"mortar_trailsmoke": (160, 160, 160), "dragon_projectile1": (255, 130, 40)}
PARTICLE_DEFAULT_COLOUR = (255, 240, 200)
# Bursts the views play that no table names, with their colours (the reward claim's burst among
# them); the sleeping builder's zzz loops.
PARTICLE_VIEW_EFFECTS = {"death_blood": (200, 20, 20), "zzz": (230, 230, 255), "rewardClaim": (255, 220, 90)}
PARTICLE_LOOPING_VIEW_EFFECTS = {"zzz"}
# A collector's collect particles come in three sizes by the share collected.
COLLECT_PARTICLE_SUFFIXES = ("_Little", "_Midle", "_Lot")
