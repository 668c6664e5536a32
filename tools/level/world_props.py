"""The pieces the map parts are built from: ground, props with colliders, buildings with doors,
breakable cars, pickups, allies and camera volumes.

Positions are in the scene's frame (x mirrored from the models' glTF frame); a prop's `at` is
(x, z) on the ground and its `yaw` turns it about y, 0 facing +z. Heights come from
the area's terrain mesh (terrain.py), so nothing floats or sinks.
"""
import math

from .scene import LAYER_ALLY, LAYER_PICKUP, comp, obj

# Collider boxes of the props that get one: size (x, y, z) in metres, standing on the ground.
# Slightly smaller than the models' extents (branches, roofs' overhangs), as a body would touch.
PROP_BOXES = {
    "tree_broadleaf": (0.6, 6.0, 0.6),
    "tree_pine": (0.6, 7.0, 0.6),
    "tree_pine_snow": (0.6, 7.0, 0.6),
    "tree_palm": (0.6, 7.0, 0.6),
    "tree_dead": (0.5, 5.0, 0.5),
    "rock_boulder": (2.3, 1.5, 1.8),
    "rock_slab": (3.8, 0.9, 2.9),
    "rock_spire": (1.2, 3.8, 1.4),
    "bush": (1.4, 1.2, 1.7),
    "fence": (3.1, 1.1, 0.14),
    "wall_stone": (4.0, 1.3, 0.7),
    "wall_concrete": (4.0, 2.5, 0.43),
    "crate_wood": (1.24, 1.22, 1.24),
    "crate_metal": (1.42, 1.0, 1.04),
    "barrel_red": (0.64, 0.92, 0.64),
    "barrel_blue": (0.64, 0.92, 0.64),
    "container_red": (2.47, 2.59, 6.08),
    "container_blue": (2.47, 2.59, 6.08),
}
# Walls and what stands like one: a bullet that hits them goes.
BUILDING_PROPS = {"wall_stone", "wall_concrete", "container_red", "container_blue"}

# Houses: footprint (x, z), wall height and thickness, and where the door is in the wall at +z
# (x in the scene's frame, z the middle of the sill). Read from tools/world/Buildings.cpp.
HOUSES = {
    "house_cottage": {"length": 6.0, "width": 5.0, "height": 2.8, "wall": 0.2, "door_x": 0.0},
    "house_large": {"length": 9.0, "width": 7.0, "height": 3.4, "wall": 0.2, "door_x": 0.0},
    "house_hut": {"length": 4.0, "width": 3.6, "height": 2.1, "wall": 0.15, "door_x": 0.6},
    "warehouse": {"length": 20.0, "width": 14.0, "height": 7.0, "wall": 0.3, "door_x": -5.0,
                  "opening": (3.0, 5.0)},
}
DOOR_WIDTH = 1.2
DOOR_HEIGHT = 2.2
# The leaf's hinge, from the door's middle: the file has it at +x, the scene's frame at -x.
LEAF_HINGE = (-0.5, 0.0, 0.0)
LEAF_SIZE = (1.0, 2.15, 0.08)

CARS = {
    "car_pickup": {"parts": ["FrontPart", "RearPart", "Wheels"], "size": (2.06, 1.79, 5.16),
                   "offsets": {"FrontPart": (0, 0, 1.0), "RearPart": (0, 0, -1.45)},
                   "part_sizes": {"FrontPart": (1.9, 1.7, 2.2), "RearPart": (1.9, 1.1, 2.6)}},
    "car_saloon": {"parts": ["Body", "Wheels"], "size": (1.96, 1.62, 4.36),
                   "offsets": {}, "part_sizes": {"Body": (1.9, 1.5, 4.3)}},
}
PICKUPS = {"health_pack": 0.5, "ammo_box": 0.5, "coin": 0.45}
WATCHTOWER_DECK = 6.2  # the top of its floor above its feet
LAND_CUBE_HEIGHT = 0.6


class Site:
    """Places things on one area's ground."""

    def __init__(self, ground):
        self.ground = ground

    def point(self, at, lift=0.0):
        """(x, z) on the ground, `lift` metres above it."""
        return [at[0], self.ground.height(at[0], at[1]) + lift, at[1]]

    def lowest(self, at, half_x, half_z, yaw=0):
        """The lowest ground under a footprint's corners and middle: a building stands on it and
        its floor covers the rest, so none of it floats."""
        turn = math.radians(yaw)
        heights = []
        for sx, sz in ((0, 0), (-1, -1), (-1, 1), (1, -1), (1, 1)):
            dx, dz = sx * half_x, sz * half_z
            x = at[0] + dx * math.cos(turn) + dz * math.sin(turn)
            z = at[1] - dx * math.sin(turn) + dz * math.cos(turn)
            heights.append(self.ground.height(x, z))
        return [at[0], min(heights), at[1]]


def box(size, center=None, trigger=None):
    return comp("BoxCollider", size=list(size), center=list(center or (0, size[1] / 2, 0)), isTrigger=trigger)


def ground_objects(area, has_water):
    """The area's terrain (drawn, walked on, its material named to the footsteps), its scenery
    and its water: the area's model, loaded only for the level that shows the area."""
    model = f"map/{area}.glb"
    parts = [obj("Terrain", [
        comp("MeshRenderer", mesh=f"{model}#Terrain", materials=[f"{model}#Ground"]),
        comp("MeshCollider", mesh=f"{model}#Terrain"),
        comp("FootStepHandler"),
    ]), obj("Scenery", [comp("MeshRenderer", mesh=f"{model}#Scenery", materials=[f"{model}#Painted"])])]
    if has_water:
        parts.append(obj("Water", [comp("MeshRenderer", mesh=f"{model}#Water", materials=[f"{model}#Water"],
                                        castShadows=False)]))
    return obj("Ground", [], parts, load_when_active=True)


def prop(site, kind, at, yaw=0, name=None):
    size = PROP_BOXES[kind]
    return obj(name or kind, [box(size)], position=site.point(at), rotation=[0, yaw, 0],
               tag="Building" if kind in BUILDING_PROPS else None, model=f"props/{kind}.glb")


def props(site, kind, spots):
    """Many copies of one prop: (x, z) or (x, z, yaw) each."""
    return [prop(site, kind, spot[:2], spot[2] if len(spot) > 2 else 0, f"{kind}{i}")
            for i, spot in enumerate(spots)]


def house_walls(house):
    """Colliders of a house's four walls, its front split round the door (and the warehouse's
    wide opening), so the hero walks in once the door is open."""
    half_l, half_w, h, t = house["length"] / 2, house["width"] / 2, house["height"], house["wall"]
    walls = [box((house["length"], h, t), (0, h / 2, -half_w + t / 2)),
             box((t, h, house["width"]), (-half_l + t / 2, h / 2, 0)),
             box((t, h, house["width"]), (half_l - t / 2, h / 2, 0))]
    openings = [(house["door_x"], DOOR_WIDTH, DOOR_HEIGHT)]
    if "opening" in house:
        openings.append((house["opening"][0], house["opening"][1], house["opening"][1]))
    openings.sort()
    left = -half_l
    front_z = half_w - t / 2
    for middle, width, height in openings:
        right = middle - width / 2
        if right > left:
            walls.append(box((right - left, h, t), ((left + right) / 2, h / 2, front_z)))
        walls.append(box((width, h - height, t), (middle, (h + height) / 2, front_z)))
        left = middle + width / 2
    walls.append(box((half_l - left, h, t), ((left + half_l) / 2, h / 2, front_z)))
    return walls


def door(path, position):
    """A door at `path` built from its meshes: the frame, the leaf on its hinge (what SimpleDoor
    turns) with a collider that shuts the way, and the trigger volume before and behind it that
    opens it."""
    leaf = obj("Leaf", [comp("MeshRenderer", mesh="props/door.glb#Leaf", materials=["props/door.glb#Planks"]),
                        box(LEAF_SIZE, (LEAF_SIZE[0] / 2, LEAF_SIZE[1] / 2, 0))], position=LEAF_HINGE)
    return obj(path.split("/")[-1], [
        comp("MeshRenderer", mesh="props/door.glb#Frame", materials=["props/door.glb#Planks"])
    ], [
        leaf,
        obj("Trigger", [box((DOOR_WIDTH + 0.4, DOOR_HEIGHT, 3.2), trigger=True),
                        comp("SimpleDoor", pivot=f"{path}/Leaf")]),
    ], position=position)


def building(site, kind, at, yaw, path):
    """A house (or the warehouse) at `path` with its walls' colliders and its door."""
    house = HOUSES[kind]
    stand = site.lowest(at, house["length"] / 2, house["width"] / 2, yaw)
    sill = (house["door_x"], 0, house["width"] / 2 - house["wall"] / 2)
    return obj(path.split("/")[-1], house_walls(house), [door(f"{path}/Door", sill)], position=stand,
               rotation=[0, yaw, 0], tag="Building", model=f"props/{kind}.glb")


def car(site, kind, at, yaw, name):
    """A car that breaks: the whole's collider (tagged "Car", a little larger than its parts so a
    bullet meets it first) and its parts as children, the first two let go on a hit."""
    model = CARS[kind]
    parts = []
    for part in model["parts"]:
        components = [comp("MeshRenderer", mesh=f"props/{kind}.glb#{part}", materials=[f"props/{kind}.glb#Painted"])]
        if part in model["part_sizes"]:
            size = model["part_sizes"][part]
            components.append(box(size, (0, size[1] / 2, 0)))
        parts.append(obj(part, components, position=model["offsets"].get(part, (0, 0, 0))))
    size = tuple(s + 0.2 for s in model["size"])
    return obj(name, [box(size, (0, size[1] / 2, 0))], parts, position=site.point(at), rotation=[0, yaw, 0],
               tag="Car")


def pickup(site, kind, at, name):
    return obj(name, [comp("SphereCollider", radius=PICKUPS[kind], center=[0, 0.4, 0], isTrigger=True)],
               position=site.point(at), tag="Pickup", layer=LAYER_PICKUP, model=f"props/{kind}.glb")


def ally(site, at, yaw, name, seed):
    return obj(name, [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        box((0.45, 0.6, 0.9)),
        comp("NavMeshAgent", speed=2.5, radius=0.3, height=0.6),
        comp("Animation", clips=["Idle", "Walk", "Run", "Hit", "Death"], clip="Idle"),
        comp("AllyAnimal", seed=seed),
    ], position=site.point(at), rotation=[0, yaw, 0], tag="Ally", layer=LAYER_ALLY, model="ally/ally.glb")


def land_cube(site, at):
    return obj("Land Cube", [box((4.0, LAND_CUBE_HEIGHT, 4.0))], position=site.lowest(at, 2.0, 2.0),
               model="props/land_cube.glb")


def watchtower(site, at, yaw):
    """The tower the hero holds in the last level: its legs stop bullets; a small floor under the
    hero's feet keeps the camera's and the enemies' rays honest, and leaves the deck's edge open
    for shots down at the yard."""
    legs = [box((0.3, WATCHTOWER_DECK, 0.3), (x * 1.6, WATCHTOWER_DECK / 2, z * 1.6)) for x in (-1, 1) for z in (-1, 1)]
    floor = box((1.2, 0.2, 1.2), (0, WATCHTOWER_DECK - 0.1, 0))
    return obj("Watchtower", [*legs, floor], position=site.lowest(at, 1.8, 1.8, yaw), rotation=[0, yaw, 0],
               tag="Building", model="props/watchtower.glb")


def camera_zone(name, center, size, state, point=None):
    """A volume that asks for a camera state, in a ring of volumes that end the request as the
    hero leaves it on any side."""
    cx, cy, cz = center
    sx, sy, sz = size
    edge = 1.5
    ring = [((cx, cy, cz + (sz + edge) / 2 + 0.5), (sx + 2 * edge + 2, sy, edge)),
            ((cx, cy, cz - (sz + edge) / 2 - 0.5), (sx + 2 * edge + 2, sy, edge)),
            ((cx + (sx + edge) / 2 + 0.5, cy, cz), (edge, sy, sz)),
            ((cx - (sx + edge) / 2 - 0.5, cy, cz), (edge, sy, sz))]
    leave = [obj(f"Leave{i}", [box(extent, (0, 0, 0), True), comp("TriggerChangeCameraState")], position=where)
             for i, (where, extent) in enumerate(ring)]
    return obj(name, [], [
        obj("Enter", [box(size, (0, 0, 0), True), comp("TriggerChangeCameraState", cameraState=state,
                                                           customCameraPoint=point)], position=center),
        *leave,
    ])
