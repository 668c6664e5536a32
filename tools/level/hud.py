"""The level's HUD canvas: touch controls, bars, counters, the minimap, panels and offers.

Laid out on the 1280 x 720 reference screen around what GameUI draws in the GUI pass over it:
"Kills" and "Score" in the top-left corner (20..220, 20..110 from the top-left), "ARMOR" at the
top right (1060..1260, 20..70), the gun's icon and ammunition in the bottom-right corner
(1050..1260, 600..700) and the help line along the bottom-left (20.., 670..700). The middle of
the screen, where the fight is, keeps only the crosshair; the kill and pickup notes show above it.
"""
from .scene import HUD, PLAYER, SCRIPTS, button, calls, comp, image, obj, rect, stretch, text

# Anchors: the screen's corners and edges.
TOP_LEFT = (0, 1)
TOP = (0.5, 1)
TOP_RIGHT = (1, 1)
BOTTOM_LEFT = (0, 0)
BOTTOM_RIGHT = (1, 0)

WHITE = (1, 1, 1, 1)
GOLD = (1.0, 0.84, 0.25, 1)
GREEN = (0.55, 1.0, 0.45, 1)
TITLE = (0.71, 0.239, 0.027, 1)  # the menu's panel titles
INK = (0.286, 0.161, 0.063, 1)   # the menu's panel texts

# Canvas orders: the dialogs draw over the HUD (order 0), the opening fade over everything.
DIALOG_ORDER = 1
FADE_ORDER = 2

CLICK = HUD + "/Sounds/Click"
MAP = HUD + "/MiniMap"
MAP_BUTTONS = HUD + "/MapButtons"

# The on-screen controls: name, picture, TouchButton action (None: the move stick), position from
# the anchor, size. The fire button is the big one under the right thumb, the others around it
# and clear of the gun's corner; the stick sits bottom-left, above the help line.
CONTROLS = [
    ("MoveJoyStick", "joystick_base", None, BOTTOM_LEFT, (190, 200), 220),
    ("FireButton", "touch_fire", "Fire", BOTTOM_RIGHT, (-120, 210), 140),
    ("RunButton", "touch_sprint", "Run", BOTTOM_RIGHT, (-270, 210), 84),
    ("SwitchButton", "touch_switch", "Switch", BOTTOM_RIGHT, (-240, 320), 84),
    ("ReloadButton", "touch_reload", "Reload", BOTTOM_RIGHT, (-120, 325), 80),
    ("JumpButton", "touch_jump", "Jump", BOTTOM_RIGHT, (-280, 105), 84),
]

# The corner map, below ARMOR and left of where the cross promotion puts its icon in play (a
# 100-unit square centred 560, 200 from the screen's centre). It grows about its centre, so the
# centre sits far enough from both for the larger size to clear them too.
MAP_CENTRE = (-275, -215)
MAP_SIZE = 180
MAP_EXPANDED_SIZE = 260
MAP_WORLD_METRES = 60
ZOOM_BUTTONS_AT = (-355, -295)  # on the small map's lower-left corner, inside the large one


def on_click(component, operation, target=SCRIPTS):
    """A button's calls: the click sound, then the operation."""
    return calls((CLICK, "AudioSource", "Play"), (target, component, operation))


def label(name, value, position, size, *, anchor=None, font=30, color=WHITE, alignment=4, bold=True,
          active=None):
    return obj(name, [rect(position, size, anchor), text(value, font, color, alignment, 1 if bold else None)],
               active=active)


def picture(name, sprite, position, size, *, anchor=None, color=WHITE, children=()):
    return obj(name, [rect(position, size, anchor), image("ui/" + sprite, color)], children)


def icon_button(name, position, size, icon, operation, *, anchor=None, active=None, target=SCRIPTS,
                component="GameStat", icon_scale=0.55):
    """A round button carrying an icon picture."""
    inner = size * icon_scale
    return obj(name, [rect(position, (size, size), anchor), image("ui/button_round"),
                      comp("Button", onClick=on_click(component, operation, target))],
               [picture("Icon", icon, (0, 0), (inner, inner))], active=active)


def overlay(name, color, *extra, active=None):
    """A full-screen tint."""
    return obj(name, [stretch(), image("ui/fade", color), *extra], active=active)


# --- the playing screen ------------------------------------------------------------------------

def controls():
    built = []
    for name, sprite, action, anchor, position, size in CONTROLS:
        kind = comp("Joystick") if action is None else comp("TouchButton", action=action)
        children = [picture("Knob", "joystick_knob", (0, 0), (size * 0.45, size * 0.45))] if action is None else []
        built.append(obj(name, [rect(position, (size, size), anchor), image("ui/" + sprite), kind], children))
    # The look pad comes last: a control takes a pointer only when none before it did, so the
    # buttons above it win. It is drawn by no one (a clear image), as a phone's look area is.
    pad = obj("LockTrackpad", [rect((0, 0), (0, 0), ((0.5, 0), (1, 1))), image("ui/fade", (1, 1, 1, 0)),
                               comp("TouchPad")])
    return obj("Controls", [stretch()], [*built, pad])


def health_bar():
    return obj("HealthBar", [rect((205, -145), (260, 30), TOP_LEFT), image("ui/bar_back")], [
        obj("Fill", [stretch(), image("ui/bar_fill", type=1, fillMethod=0, fillOrigin=0, fillAmount=1.0)]),
        picture("Icon", "icon_health", (-150, 0), (46, 46)),
    ])


def remaining():
    return obj("Remaining", [rect((130, -200), (220, 52), TOP_LEFT), image("ui/panel_dark", (1, 1, 1, 0.8))], [
        label("Label", "Enemies", (-35, 0), (130, 52), font=26, alignment=5),
        label("Count", "0", (78, 0), (70, 52), font=34, color=GOLD, alignment=3),
    ])


def minimap():
    return obj("MiniMap", [
        rect(MAP_CENTRE, (MAP_SIZE, MAP_SIZE), TOP_RIGHT),
        image("ui/panel_dark", (1, 1, 1, 0.85)),
        comp("MiniMap", target=PLAYER, worldSize=MAP_WORLD_METRES, size=[MAP_SIZE, MAP_SIZE],
             expandedSize=[MAP_EXPANDED_SIZE, MAP_EXPANDED_SIZE]),
    ])


def map_buttons():
    zoom = [("ZoomIn", "+", "ZoomIn", None), ("ZoomOut", "-", "ZoomOut", False)]
    return obj("MapButtons", [
        rect(ZOOM_BUTTONS_AT, (52, 52), TOP_RIGHT),
        comp("MapInOut", ZoomInButton=MAP_BUTTONS + "/ZoomIn", ZoomOutButton=MAP_BUTTONS + "/ZoomOut",
             MiniMap=MAP),
    ], [obj(name, [stretch(), image("ui/button_round"),
                   comp("Button", onClick=on_click("MapInOut", operation, MAP_BUTTONS))],
            [label("Label", sign, (0, 3), (52, 52), font=38)], active=active)
        for name, sign, operation, active in zoom])


def promotion():
    """The cross-promotion icon on the left edge, with its close mark on its corner."""
    return [
        obj("PromoIcon", [rect((70, -300), (96, 96), TOP_LEFT), image("ui/button_round"),
                          comp("Button", onClick=on_click("GameStat", "OpenURLOfIcon"))],
            [picture("Star", "icon_star", (0, 4), (56, 56)),
             label("Label", "More games", (0, -62), (140, 26), font=18)]),
        icon_button("PromoCross", (108, -262), 34, "icon_close", "CrossIcon", anchor=TOP_LEFT, icon_scale=0.6),
    ]


def fade_in():
    """Black over the view as the level starts, clearing in a second and a half, then hidden."""
    return overlay("FadeImage", (0, 0, 0, 1), comp("Canvas", sortingOrder=FADE_ORDER),
                   comp("ImageFade", duration=1.5), comp("DestroyFadeImage"))


# --- panels ------------------------------------------------------------------------------------

PANEL_Y = -30  # the dialogs' centre, from the screen's


def panel(name, size, children, *, title, ribbon=None):
    """A dialog a little below the middle of the screen (its ribbon clear of the pause button),
    authored hidden: the panel's object dims the view and catches the clicks that miss the dialog;
    its card, title, texts and buttons are its children, on a canvas of their own above the HUD's:
    a canvas draws all its images before its texts, so the HUD's labels would show through."""
    width, height = size
    top = PANEL_Y + height / 2
    head = [picture("Card", "panel", (0, PANEL_Y), size)]
    if ribbon is not None:
        head.append(picture("Ribbon", ribbon, (0, top - 5), (300, 150)))
    head.append(label("Title", title, (0, top - 105 if ribbon else top - 60), (width - 60, 60), font=44,
                      color=TITLE))
    return obj(name, [stretch(), comp("Canvas", sortingOrder=DIALOG_ORDER), image("ui/fade", (0, 0, 0, 0.55)),
                      comp("Button", onClick=[])],
               [*head, *(shifted(child, PANEL_Y) for child in children)], active=False)


def shifted(entry, dy):
    """`entry` with its RectTransform moved up by `dy`."""
    for component in entry["components"]:
        if component["type"] == "RectTransform":
            x, y = component["fields"]["anchoredPosition"]
            component["fields"]["anchoredPosition"] = [x, y + dy]
    return entry


def row_buttons(specs, y, size=(170, 70)):
    """GameStat's buttons side by side, centred: (name, picture, label, operation)."""
    gap = size[0] + 24
    left = -gap * (len(specs) - 1) / 2
    return [button(name, (left + i * gap, y), size, "ui/" + sprite, caption, on_click("GameStat", operation))
            for i, (name, sprite, caption, operation) in enumerate(specs)]


def stat_row(caption, name, y, icon):
    return [
        picture(name + "Icon", icon, (-200, y), (48, 48)),
        label(name + "Label", caption, (-60, y), (220, 50), font=30, color=INK, alignment=3, bold=False),
        label(name, "0", (170, y), (140, 50), font=36, color=TITLE, alignment=5),
    ]


def complete_panel():
    return panel("CompletePanel", (640, 400), [
        *stat_row("Coins", "Score", 20, "icon_coin"),
        *stat_row("Enemies", "Killed", -40, "icon_star"),
        *row_buttons([("Home", "button_blue", "HOME", "Home"), ("Restart", "button_red", "RETRY", "Restart"),
                      ("Next", "button_green", "NEXT", "Next")], -130),
    ], title="Level complete", ribbon="result_win")


def fail_panel():
    return panel("FailPanel", (560, 380), [
        label("Text", "The enemies got the better of you.", (0, -15), (500, 60), font=28, color=INK, bold=False),
        *row_buttons([("Restart", "button_green", "RETRY", "Restart"), ("Home", "button_blue", "HOME", "Home")],
                     -115),
    ], title="Level failed", ribbon="result_lose")


def pause_panel():
    specs = [("Resume", "button_green", "RESUME", "Resume"), ("Restart", "button_red", "RETRY", "Restart"),
             ("Home", "button_blue", "HOME", "Home")]
    return panel("PausePanel", (480, 440), [
        button(name, (0, 70 - 92 * i), (300, 76), "ui/" + sprite, caption, on_click("GameStat", operation))
        for i, (name, sprite, caption, operation) in enumerate(specs)
    ], title="Paused")


def rewarded_panel():
    offer = "HealthIncreament"
    return panel("RewardedPanel", (560, 480), [
        label("Text", "Watch a video to refill", (0, 120), (500, 44), font=30, color=INK, bold=False),
        picture("Offer", "heal_offer", (0, 10), (240, 160)),
        obj("Watch", [rect((0, -150), (280, 76)), image("ui/button_green"),
                      comp("Button", onClick=on_click(offer, "IncreaseHealthByVideoAd"))],
            [picture("Icon", "icon_video", (-90, 0), (48, 48)), label("Label", "WATCH", (25, 0), (190, 76), font=34)]),
        icon_button("Close", (250, 210), 64, "icon_close", "Cancel", component=offer),
    ], title="Low health!")


def build(info):
    return obj(HUD.split("/")[-1], [comp("Canvas")], [
        overlay("BloodSplash", (0.75, 0.0, 0.0, 0.35), active=False),
        controls(),
        health_bar(),
        remaining(),
        icon_button("PauseButton", (0, -52), 72, "icon_pause", "Pause", anchor=TOP),
        minimap(),
        map_buttons(),
        obj("Crosshair", [rect((0, 0), (64, 64)), comp("Crosshair", size=36)]),
        label("KillScore", "+250", (0, -130), (240, 60), anchor=TOP, font=48, color=GOLD, active=False),
        label("PickupScore", "+ Pickup", (0, -180), (240, 50), anchor=TOP, font=36, color=GREEN, active=False),
        *promotion(),
        fade_in(),
        complete_panel(),
        fail_panel(),
        pause_panel(),
        rewarded_panel(),
        obj("Sounds", [], [obj("Click", [comp("AudioSource", clip="button_click", playOnAwake=False)])]),
    ])
