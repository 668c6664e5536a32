#!/usr/bin/env python3
"""Writes the showcase scenes of the level's HUD, tools/showcase/level_*.json, for screenshots.

    python3 tools/make_hud_showcase.py            # writes the scenes
    python3 tools/make_hud_showcase.py --check    # exits 1 when a committed scene differs

Each scene is the fight of tools/showcase/fight.json (its own corner map left out) with the HUD
the level generator builds, at the paths the level has, over it: as it plays, and with each of
the result and offer panels open. The level controller's object carries the components the HUD's
buttons call, so every reference resolves as in the level.
"""
import argparse
import copy
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from level import hud  # noqa: E402
from level.scene import GAMEPLAY, PLAYER, SCRIPTS, comp, obj  # noqa: E402

SHOWCASE = pathlib.Path(__file__).resolve().parent / "showcase"
FIGHT = SHOWCASE / "fight.json"

# The touch controls the level controller hides once the level is decided.
DECIDED_HIDES = ("MoveJoyStick", "FireButton", "RunButton", "LockTrackpad")

# Scene name: the HUD's panel open in it (None: the HUD as it plays) and the health bar's fill.
SCENES = {
    "level_hud": (None, 0.8),
    "level_complete": ("CompletePanel", 0.55),
    "level_fail": ("FailPanel", 0.0),
    "level_heal_offer": ("RewardedPanel", 0.08),
}


def with_panel_open(canvas, name):
    """The HUD as the game shows it with a dialog up: the clock is stopped, which hides the
    crosshair, and a result has taken the main touch controls away."""
    canvas = copy.deepcopy(canvas)
    canvas["children"] = [child for child in canvas["children"] if child["name"] != "Crosshair"]
    for child in canvas["children"]:
        if child["name"] == name:
            child.pop("active")
        if child["name"] == "Controls" and name in ("CompletePanel", "FailPanel"):
            for control in child["children"]:
                if control["name"] in DECIDED_HIDES:
                    control["active"] = False
    return canvas


def with_result(canvas, coins, enemies):
    """The completion dialog's texts as the level controller fills them for a level won."""
    panel = next(child for child in canvas["children"] if child["name"] == "CompletePanel")

    def texts(entry):
        for component in entry.get("components", []):
            if component["type"] == "Text":
                yield entry["name"], component
        for child in entry.get("children", []):
            yield from texts(child)

    for name, text in texts(panel):
        if name in ("Score", "Killed"):
            text["fields"]["text"] = str(coins if name == "Score" else enemies)
    return canvas


def with_health(canvas, fill):
    bar = next(child for child in canvas["children"] if child["name"] == "HealthBar")
    image = next(c for c in bar["children"][0]["components"] if c["type"] == "Image")
    image["fields"]["fillAmount"] = fill
    return canvas


def build(panel, health):
    fight = json.loads(FIGHT.read_text())["objects"]
    world = [entry for entry in fight if entry["name"] not in ("Canvas", "Hero")]
    hero = next(entry for entry in fight if entry["name"] == "Hero")
    player = dict(hero, name=PLAYER.split("/")[-1])
    scripts = obj(SCRIPTS.split("/")[-1], [comp("GameStat"), comp("HealthIncreament")])
    canvas = with_health(hud.build({}), health)
    if panel is not None:
        canvas = with_panel_open(canvas, panel)
    if panel == "CompletePanel":
        canvas = with_result(canvas, coins=750, enemies=3)  # the first level, as won
    return {"objects": [*world, obj(GAMEPLAY, [], [scripts, player, canvas])]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed scenes")
    arguments = parser.parse_args()
    differ = []
    for name, (panel, health) in SCENES.items():
        path = SHOWCASE / f"{name}.json"
        written = json.dumps(build(panel, health), indent=1) + "\n"
        if arguments.check:
            if not path.exists() or path.read_text() != written:
                differ.append(path.name)
            continue
        path.write_text(written)
        print(f"wrote {path} ({len(written)} bytes)")
    if arguments.check:
        print("the HUD's showcase scenes are up to date" if not differ else "differ: " + ", ".join(differ))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
