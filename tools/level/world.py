"""The eight map parts under "Levels": ground, props, enemies, start points.

Each level is a table below, read by `build_level`: the area it stands on, where the hero starts
and faces, what stands around and the enemies in the groups the hero meets them in. Everything
is placed on the area's ground (terrain.py), in the scene's frame.
"""
import math

from . import enemies, hud
from .scene import HUD, LEVEL_COUNT, LEVELS, comp, level_path, obj
from .terrain import ground
from .world_props import (CARS, HOUSES, PROP_BOXES, WATCHTOWER_DECK, LAND_CUBE_HEIGHT, Site, ally, building,
                          camera_zone, car, ground_objects, land_cube, pickup, props, watchtower)

# A soldier: (x, z, yaw) where it stands, the points it patrols from there (none: it wanders
# round where it stands) and, if given, how long it waits at each.
#
# Harder level by level: more soldiers, and their guns reach further, from 30 m in the first
# level up by 2 m a level, unless the level says otherwise.
BASE_GUN_RANGE = 30.0
GUN_RANGE_STEP = 2.0

# Forest clearing: three soldiers between the trees, two cubs by the landing pad.
FOREST = {
    "area": "area0_forest",
    "start": (0, -44, 0), "land_cube": True,
    "props": {
        "tree_broadleaf": [(-16, -30), (-22, -12), (-18, 8), (-24, 26), (17, -34), (22, -16), (19, 4), (25, 24),
                           (-9, 38), (10, 36), (-28, -40), (28, -4)],
        "tree_pine": [(-30, -22), (-32, 14), (31, -26), (33, 12), (-14, 46), (15, 47)],
        "rock_boulder": [(-7, -22, 20), (9, -6, 70), (-11, 12, 140), (6, 28, 200)],
        "bush": [(-4, -34), (5, -31), (-13, -2), (13, 16), (-3, 18)],
    },
    "pickups": [("health_pack", (-4, -27)), ("coin", (3, -20)), ("coin", (0, 2)), ("ammo_box", (10, 8))],
    "allies": [((-8, -37), 40), ((-10, -34), 70)],
    "enemies": [
        [(-5, -14, 180, [(-9, -10)]), (6, -11, 180, [(10, -16)])],
        [(3, 24, 180, None)],
    ],
}

# Village square: houses with doors round it, two cars, the square watched from above.
VILLAGE = {
    "area": "area1_village",
    "start": (0, -48, 0),
    "buildings": [("house_cottage", (-13, -10), 90), ("house_large", (15, -6), -90), ("house_hut", (12, 21), -90),
                  ("house_cottage", (-13, 22), 90)],
    "cars": [("car_pickup", (5, -25), 10), ("car_saloon", (-5, 31), 80)],
    "props": {
        "fence": [(-6, -30, 90), (-6, -33.2, 90), (6.5, -34, 90), (6.5, -37.2, 90)],
        "tree_broadleaf": [(-24, -28), (24, -26), (-26, 4), (27, 10), (-22, 38), (24, 36), (0, 44)],
        "barrel_red": [(-9, -4), (9, 1)],
        "crate_wood": [(-8, 12), (-7, 13.4, 30)],
        "bush": [(-18, -20), (19, -16), (-17, 32)],
    },
    "pickups": [("health_pack", (3, -14)), ("coin", (-8, 4)), ("ammo_box", (8, 13))],
    "camera": ("OverlookZone", (0, 1.5, 0), (10, 3, 10), "Overlook", "South"),
    "enemies": [
        [(-4, -8, 180, [(-6, 4)]), (5, -4, 180, [(8, -12)])],
        [(-3, 18, 180, [(2, 26)]), (7, 24, 200, None)],
    ],
}

# Desert among the mesas: palms, two huts, a pickup truck, soldiers in a pair and a three.
DESERT = {
    "area": "area2_desert",
    "start": (0, -46, 0),
    "buildings": [("house_hut", (-13, -6), 90), ("house_hut", (15, 22), -90)],
    "cars": [("car_pickup", (-7, -30), 30)],
    "props": {
        "tree_palm": [(-16, -30), (17, -24), (-22, 2), (20, 10), (-8, 30), (12, 36), (24, -8)],
        "tree_dead": [(8, -34), (-20, 22)],
        "rock_boulder": [(6, -20, 30), (-4, -4, 110), (12, 2, 200), (-12, 16, 290)],
        "crate_wood": [(3, -12), (4.3, -11.4, 20)],
    },
    "pickups": [("health_pack", (-3, -24)), ("coin", (9, -8)), ("ammo_box", (-6, 18))],
    "enemies": [
        [(-6, -17, 180, [(-10, -12)]), (5, -14, 180, [(9, -18)])],
        [(-10, 9, 180, None), (1, 13, 180, [(4, 22)]), (10, 7, 200, None)],
    ],
}

# Snowfield: snowy pines, a cabin, three pairs of soldiers, two cubs by the pad.
SNOW = {
    "area": "area3_snow",
    "start": (0, -46, 0), "land_cube": True,
    "buildings": [("house_cottage", (13, -2), -90)],
    "props": {
        "tree_pine_snow": [(-12, -34), (-18, -22), (-24, -6), (-15, 6), (-26, 18), (-12, 30), (16, -34), (22, -22),
                           (26, 10), (18, 34), (4, 42), (-4, 20), (24, -44), (-26, -44)],
        "rock_boulder": [(6, -26, 40), (-7, -8, 100), (4, 12, 170), (-9, 36, 250)],
        "crate_metal": [(7, 4, 15)],
    },
    "pickups": [("health_pack", (-3, -30)), ("coin", (2, -6)), ("ammo_box", (8, 18)), ("health_pack", (-6, 24))],
    "allies": [((8, -38), -30), ((10, -35), -60)],
    "enemies": [
        [(-5, -18, 180, [(-9, -14)]), (6, -15, 180, [(10, -20)])],
        [(-12, 4, 160, [(-6, 10)]), (-4, 8, 180, None)],
        [(8, 26, 200, [(4, 34)]), (14, 22, 220, None)],
    ],
}

# The containers stand in their painted bays, two rows at z = -30 and -38, every 8 m; two more
# narrow the way through the middle to a lane a hero walks in single file.
_BAYS = [(side * 8 * bay, z) for bay in (1, 2, 3, 4) for side in (-1, 1) for z in (-30, -38)]
# Docks: a lane between containers, then the quay with a warehouse and parked cars.
DOCKS = {
    "area": "area4_docks", "water": True,
    "start": (0, -54, 0),
    "buildings": [("warehouse", (-30, 8), 180)],
    "cars": [("car_pickup", (14, -12), 90), ("car_saloon", (-16, -12), 90)],
    "props": {
        "container_red": [(x, z) for i, (x, z) in enumerate(_BAYS) if i % 3 == 0] + [(-2.85, -30), (2.85, -38)],
        "container_blue": [(x, z) for i, (x, z) in enumerate(_BAYS) if i % 3 != 0] + [(2.85, -30), (-2.85, -38)],
        "crate_wood": [(6, 4), (7.3, 4.5, 15), (6.6, 5.6, 40), (-8, 14)],
        "barrel_blue": [(-4, -6), (-3.3, -6.4), (20, 12)],
        "barrel_red": [(4, 16), (4.7, 16.4)],
    },
    "pickups": [("health_pack", (0, -22)), ("ammo_box", (-6, 2)), ("coin", (10, 10))],
    "camera": ("CorridorZone", (0, 1.5, -34), (3.0, 3, 14), "Corridor", None),
    "enemies": [
        [(-5, -20, 180, [(-9, -16)]), (6, -18, 180, [(10, -14)])],
        [(-14, -2, 160, [(-8, 4)]), (2, 2, 180, None), (15, -4, 200, [(18, 6)])],
        [(-10, 16, 180, None), (12, 18, 200, [(6, 20)])],
    ],
}

# Canyon floor: rock pillars and spires, soldiers in four groups up the gorge.
CANYON = {
    "area": "area5_canyon",
    "start": (0, -42, 0),
    "buildings": [("house_hut", (-16, 10), 90)],
    "cars": [("car_saloon", (10, -38), 20)],
    "props": {
        "rock_spire": [(-8, -40), (14, -26), (-16, -14), (6, 4), (-4, 24), (16, 18), (-12, 38)],
        "rock_boulder": [(4, -34, 20), (-6, -22, 80), (10, -8, 130), (-10, 0, 190), (2, 30, 240)],
        "rock_slab": [(12, 32, 30), (-20, -30, 60)],
        "tree_dead": [(-24, -4), (20, -2)],
    },
    "pickups": [("health_pack", (-2, -30)), ("ammo_box", (8, -14)), ("coin", (-6, 12)), ("health_pack", (4, 26))],
    "enemies": [
        [(-8, -16, 180, [(-12, -10)]), (6, -14, 180, [(13, -11)])],
        [(-12, -8, 170, None), (0, -4, 180, [(4, 4)]), (10, -10, 190, None)],
        [(-6, 16, 180, [(-2, 24)]), (8, 20, 200, None)],
        [(2, 38, 180, [(-4, 34)])],
    ],
}

# Swamp: a pool across the way, a dry crossing on the east, soldiers in threes on the island.
SWAMP = {
    "area": "area6_swamp", "water": True,
    "start": (0, -48, 0), "land_cube": True,
    "buildings": [("house_hut", (-11, -34), 90), ("house_hut", (-10, 18), 90)],
    "props": {
        "tree_dead": [(-14, -40), (20, -30), (-12, -6), (21, -8), (-6, 22), (4, 26), (-18, 30)],
        "tree_broadleaf": [(-26, -36), (27, -38), (-28, 20), (28, 28)],
        "bush": [(-5, -32), (7, -36), (9, -12), (-2, 12), (10, 26), (19, -22)],
        "crate_wood": [(3, -30)],
    },
    "pickups": [("health_pack", (-2, -38)), ("coin", (15, -16)), ("ammo_box", (-6, 8)), ("health_pack", (2, 22))],
    "enemies": [
        [(13, -12, 180, [(10, -6)]), (17, -18, 180, [(15, -23)]), (8, -8, 200, None)],
        [(-8, 4, 160, [(-6, 12)]), (0, 8, 180, None), (6, 14, 200, None)],
        [(-10, 26, 180, None), (-4, 30, 180, [(2, 28)]), (8, 24, 210, None)],
    ],
}

# The yard: the hero holds the watchtower; soldiers come at it from every side in waves, each
# walking in from beyond its guns' reach to 24 m of the tower, where it shoots, then back.
_TOWER = (0, -8)
_FAR = 48.0  # past the yard's guns' reach (45 m) from the deck
_NEAR = 24.0


def _wave(direction, aside, wait):
    """A soldier from `direction` (degrees from +z round the tower), `aside` metres off the line
    to it, who waits `wait` seconds out there before walking in."""
    angle = math.radians(direction)

    def at(distance):
        return (round(_TOWER[0] + distance * math.sin(angle) + aside * math.cos(angle), 1),
                round(_TOWER[1] + distance * math.cos(angle) - aside * math.sin(angle), 1))

    far = at(_FAR)
    return (*far, direction + 180, [far, at(_NEAR)], wait)


YARD = {
    "area": "area7_yard",
    "tower": (_TOWER[0], _TOWER[1], 0),
    "props": {
        "wall_concrete": [(-10, 14, 10), (12, 10, -20), (-20, -20, 70), (22, -24, 110), (0, -30, 0)],
        "container_red": [(-22, 28, 80), (30, 2, 10)],
        "container_blue": [(24, 30, -70), (-32, -4, 0)],
        "crate_metal": [(8, 20, 15), (-14, -12, 40), (16, -18, 0)],
        "barrel_red": [(-6, 22), (6, -30)],
    },
    # Clear of the lines from the deck to where the soldiers stop and shoot.
    "cars": [("car_saloon", (10, 18), 70), ("car_pickup", (-20, -16), 120)],
    "sight": 15.0, "gun_range": 45.0,
    "enemies": [
        [_wave(0, -5, 1), _wave(0, 5, 3)],
        [_wave(90, 0, 25), _wave(90, 8, 30), _wave(-90, 0, 28)],
        [_wave(180, -6, 50), _wave(180, 6, 54)],
        [_wave(45, 0, 75), _wave(-45, 0, 78), _wave(-90, 8, 82)],
    ],
}

LEVELS_BUILT = [FOREST, VILLAGE, DESERT, SNOW, DOCKS, CANYON, SWAMP, YARD]
KILL_SCORE = HUD + "/KillScore"


def _hud_has(path):
    """Whether the HUD piece builds an object at `path` (under the HUD), so the soldiers name it
    only once it is there: a reference to nothing is a problem of the scene."""
    entry = hud.build({"enemy_counts": [0] * LEVEL_COUNT, "templates": []})
    for name in path[len(HUD) + 1:].split("/"):
        entry = next((child for child in entry.get("children", []) if child["name"] == name), None)
        if entry is None:
            return False
    return True


def _check_clear(index, level):
    """Soldiers, the points they walk to, allies and pickups stand clear of every prop, house and
    car (a circle round each footprint, with a body's width to spare): one inside a collider
    would stand stuck or never arrive."""
    blocks = [(kind, x, z, max(PROP_BOXES[kind][0], PROP_BOXES[kind][2]) / 2)
              for kind, spots in level.get("props", {}).items() for x, z, *_ in spots]
    blocks += [(kind, x, z, max(HOUSES[kind]["length"], HOUSES[kind]["width"]) / 2)
               for kind, (x, z), _ in level.get("buildings", [])]
    blocks += [(kind, x, z, CARS[kind]["size"][2] / 2) for kind, (x, z), _ in level.get("cars", [])]
    spots = [at for at, _ in level.get("allies", [])] + [at for _, at in level.get("pickups", [])]
    for group in level["enemies"]:
        for x, z, _, patrol, *_ in group:
            spots += [(x, z), *(patrol or [])]
    for x, z in spots:
        for kind, bx, bz, reach in blocks:
            if math.hypot(x - bx, z - bz) < reach + 0.4:
                raise ValueError(f"level {index}: ({x}, {z}) stands in the {kind} at ({bx}, {bz})")


def build_level(index, level, kill_score):
    """One map part and the number of enemies placed in it."""
    _check_clear(index, level)
    path = level_path(index)
    site = Site(ground(f"map/{level['area']}.glb"))
    children = [ground_objects(level["area"], level.get("water", False))]

    if "tower" in level:
        x, z, yaw = level["tower"]
        tower = watchtower(site, (x, z), yaw)
        start = [x, tower["position"][1] + WATCHTOWER_DECK + 0.1, z]
        children.append(tower)
    else:
        x, z, yaw = level["start"]
        start = site.point((x, z), 0.1)
        if level.get("land_cube"):
            pad = land_cube(site, (x, z))
            start = [x, pad["position"][1] + LAND_CUBE_HEIGHT + 0.1, z]
            children.append(pad)
    children.append(obj("StartPoint", position=start, rotation=[0, yaw, 0]))

    children.append(obj("Props", [], [item for kind, spots in level.get("props", {}).items()
                                       for item in props(site, kind, spots)]))
    children.append(obj("Buildings", [], [building(site, kind, at, turn, f"{path}/Buildings/{kind}{i}")
                                          for i, (kind, at, turn) in enumerate(level.get("buildings", []))]))
    children.append(obj("Cars", [], [car(site, kind, at, turn, f"{kind}{i}")
                                     for i, (kind, at, turn) in enumerate(level.get("cars", []))]))
    children.append(obj("Pickups", [], [pickup(site, kind, at, f"{kind}{i}")
                                        for i, (kind, at) in enumerate(level.get("pickups", []))]))
    children.append(obj("Allies", [], [ally(site, at, turn, f"Ally{i}", seed=10 * index + i)
                                       for i, (at, turn) in enumerate(level.get("allies", []))]))
    if "camera" in level:
        children.append(camera_zone(*level["camera"]))

    waypoints, soldiers = [], []
    for group in level["enemies"]:
        for soldier in group:
            x, z, turn, patrol = soldier[:4]
            wait = soldier[4] if len(soldier) > 4 else 2.0
            number = len(soldiers)
            points = []
            if patrol:
                # The walk starts from where it stands, unless its first point is that.
                route = patrol if tuple(patrol[0]) == (x, z) else [(x, z), *patrol]
                for k, point in enumerate(route):
                    name = f"E{number}_{k}"
                    waypoints.append(obj(name, position=site.point(point)))
                    points.append(f"{path}/Waypoints/{name}")
            soldiers.append(enemies.enemy(f"Enemy{number}", f"{path}/Enemies", site.point((x, z)), turn,
                                          seed=100 * index + number, waypoints=points, wait=wait,
                                          sight=level.get("sight", 22.0),
                                          gun_range=level.get("gun_range", BASE_GUN_RANGE + GUN_RANGE_STEP * index),
                                          kill_score=kill_score))
    children.append(obj("Waypoints", [], waypoints))
    children.append(obj("Enemies", [], soldiers))
    return obj(f"Level{index}", [comp("NavMeshSurface")], children, active=False), len(soldiers)


def build():
    """Returns the "Levels" object and what the other pieces read of it: the enemy count of each
    level ("enemy_counts") and the templates the enemies copy ("templates", objects placed under
    GamePlayObjects)."""
    kill_score = KILL_SCORE if _hud_has(KILL_SCORE) else None
    built = [build_level(i, level, kill_score) for i, level in enumerate(LEVELS_BUILT)]
    assert len(built) == LEVEL_COUNT
    return obj(LEVELS.split("/")[-1], [], [part for part, _ in built]), {
        "enemy_counts": [count for _, count in built],
        "templates": [enemies.bullet_template()],
    }
