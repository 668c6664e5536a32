#!/usr/bin/env python3
"""Writes the level scene, content/scenes/Level.json, from the pieces in tools/level/.

    python3 tools/make_level.py            # writes the scene
    python3 tools/make_level.py --check    # exits 1 when the committed scene differs

The scene is the intro (its three shots and their timer), then the playable part, hidden until
the intro ends: the level's controller object "Scripts", the eight map parts under "Levels" (only
the chosen one is switched on), the hero, the camera, the HUD and the bullet templates. The game
reads the scene, never this script.
"""
import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from level import hud, intro, player, world  # noqa: E402
from level.scene import GAMEPLAY, comp, obj  # noqa: E402

SCENE = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes" / "Level.json"


def build():
    levels, info = world.build()
    gameplay = obj(GAMEPLAY, [], [
        *player.build_scripts(info),
        levels,
        *player.build_player(info),
        hud.build(info),
        *player.build_templates(info),
        *info["templates"],
    ], active=False)
    sun = obj("Sun", [comp("Light", color=[1.0, 0.96, 0.88], intensity=1.15)],
              rotation=[50, -35, 0])
    return {"objects": [sun, *intro.build(info), gameplay]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed scene")
    arguments = parser.parse_args()
    written = json.dumps(build(), indent=1) + "\n"
    if arguments.check:
        same = SCENE.read_text() == written
        print("Level.json is up to date" if same else "Level.json differs from tools/make_level.py")
        return 0 if same else 1
    SCENE.write_text(written)
    print(f"wrote {SCENE} ({len(written)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
