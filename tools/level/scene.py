"""Small builders for scene JSON: objects, components and the UI pieces the level is made of.

Every builder returns plain dicts and lists, in the scene format the engine reads
(content/scenes/*.json): an object has a name, optional tag/layer/active/position/rotation/scale/
model, a list of components ({"type", "enabled", "fields"}) and children. References to other
objects are their paths from the scene's root ("GamePlayObjects/Player"); a reference to a
component is the path of the object that carries it.
"""

# Physics layers of the level (0 is the default layer: ground, buildings, props).
LAYER_DEFAULT = 0
LAYER_PLAYER = 8
LAYER_ENEMY = 9
LAYER_ALLY = 10
LAYER_PICKUP = 11
LAYER_BULLET = 12

# The paths everything in the level agrees on.
GAMEPLAY = "GamePlayObjects"
SCRIPTS = GAMEPLAY + "/Scripts"
PLAYER = GAMEPLAY + "/Player"
MAIN_CAMERA = GAMEPLAY + "/Main Camera"
HUD = GAMEPLAY + "/HUD"
LEVELS = GAMEPLAY + "/Levels"
PLAYER_BULLET = GAMEPLAY + "/bullet_normal 1"
ENEMY_BULLET = GAMEPLAY + "/bullet_enemy"
LEVEL_COUNT = 8
# A bullet's trigger: the game's damage goes to what it meets, the weapon kit's to what the ray of
# its flight meets; thin, the two see the same hits but for grazes of a couple of centimetres.
BULLET_RADIUS = 0.02
SKINS = [
    "hero/hero.glb#TigerOrange",
    "hero/hero.glb#TigerWhite",
    "hero/hero.glb#Panther",
    "hero/hero.glb#SnowLeopard",
]


def level_path(index):
    return f"{LEVELS}/Level{index}"


def start_point_path(index):
    return level_path(index) + "/StartPoint"


def obj(name, components=(), children=(), *, position=None, rotation=None, scale=None, active=None,
        tag=None, layer=None, model=None, load_when_active=False):
    """A scene object. Only what is given is written, so defaults stay the engine's. With
    `load_when_active`, a scene load builds its children (and loads what they draw) only when
    the object is first active."""
    entry = {"name": name}
    if tag is not None:
        entry["tag"] = tag
    if layer is not None:
        entry["layer"] = layer
    if active is not None:
        entry["active"] = active
    if position is not None:
        entry["position"] = _vector(position)
    if rotation is not None:
        entry["rotation"] = _vector(rotation)
    if scale is not None:
        entry["scale"] = _vector(scale) if isinstance(scale, (list, tuple)) else [scale] * 3
    if model is not None:
        entry["model"] = model
    if components:
        entry["components"] = list(components)
    if children:
        entry["children"] = [child for child in children if child is not None]
    if load_when_active:
        entry["loadWhenActive"] = True
    return entry


def comp(type_name, enabled=None, **fields):
    """A component; fields whose value is None are left out (the component's default)."""
    entry = {"type": type_name}
    if enabled is not None:
        entry["enabled"] = enabled
    fields = {key: value for key, value in fields.items() if value is not None}
    if fields:
        entry["fields"] = fields
    return entry


def _vector(values):
    return [round(float(v), 4) for v in values]


# --- UI ---------------------------------------------------------------------------------------
# Canvas units: a 1280 x 720 reference screen, y up, positions from the anchor's point.

def rect(position=(0, 0), size=(100, 100), anchor=None):
    """A RectTransform; `anchor` is one point (x, y in 0..1) or a (min, max) pair of points."""
    fields = {"anchoredPosition": list(position), "sizeDelta": list(size)}
    if anchor is not None:
        if isinstance(anchor[0], (list, tuple)):
            fields["anchorMin"], fields["anchorMax"] = list(anchor[0]), list(anchor[1])
        else:
            fields["anchorMin"] = fields["anchorMax"] = list(anchor)
    return comp("RectTransform", **fields)


def stretch():
    """A RectTransform that fills its parent."""
    return rect((0, 0), (0, 0), ((0, 0), (1, 1)))


def image(sprite=None, color=(1, 1, 1, 1), **fields):
    return comp("Image", sprite=sprite, color=list(color), **fields)


def text(value, size=32, color=(1, 1, 1, 1), alignment=4, style=None):
    """A Text; alignment 0..8 reads upper-left to lower-right (4 is centred)."""
    return comp("Text", text=value, fontSize=size, color=list(color), alignment=alignment, fontStyle=style)


def calls(*targets):
    """A Button's onClick list from (object path, component, operation[, argument]) tuples."""
    listed = []
    for target in targets:
        call = {"object": target[0], "component": target[1], "operation": target[2]}
        if len(target) > 3:
            call["argument"] = target[3]
        listed.append(call)
    return listed


def button(name, position, size, sprite, label, on_click, *, anchor=None, label_size=34, children=(),
           active=None):
    """A picture button with a centred label; `on_click` as `calls` makes it."""
    return obj(name, [rect(position, size, anchor), image(sprite), comp("Button", onClick=on_click)],
               [obj("Label", [stretch(), text(label, label_size, style=1)]), *children], active=active)
