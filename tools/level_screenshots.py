#!/usr/bin/env python3
"""Draws docs/images/level_<N>.png: each map part of the level scene seen from behind its start
point, toward the fight, with the hero's model standing there.

    python3 tools/level_screenshots.py [N ...]     # all eight levels without arguments

Needs the default preset built (build/default/pounce) and xvfb-run. Each level plays alone, from
a content folder of its own: links to every part of content/ but the scenes, and a scene made
here of the level scene's light and the one map part (switched on), the enemies' bullet, the
hero's model and a camera; so no store or intro is involved.
"""
import json
import math
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
# The camera: metres behind the start point and above it, and its downward tilt in degrees. On
# the last level's watchtower it stays under the roof, behind the hero.
BEHIND, ABOVE, TILT = 5.5, 3.0, 12
TOWER_BEHIND, TOWER_ABOVE, TOWER_TILT = 1.9, 1.6, 14
# Seconds of frame clock: the soldiers have set off on their rounds by the picture.
RUN_SECONDS, PICTURE_SECONDS = "4", "1.5"


def child(entry, name):
    return next(c for c in entry.get("children", []) if c["name"] == name)


def scene_for(level, sun, gameplay):
    """The scene that shows map part `level` of the level scene."""
    part = json.loads(json.dumps(child(child(gameplay, "Levels"), f"Level{level}")))
    part["active"] = True
    start = child(part, "StartPoint")
    x, y, z = start["position"]
    yaw = start.get("rotation", [0, 0, 0])[1]
    behind, above, tilt = (TOWER_BEHIND, TOWER_ABOVE, TOWER_TILT) if level == 7 else (BEHIND, ABOVE, TILT)
    back = (math.sin(math.radians(yaw)) * behind, math.cos(math.radians(yaw)) * behind)
    camera = {"name": "Camera", "position": [x - back[0], y + above, z - back[1]], "rotation": [tilt, yaw, 0],
              "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]}
    hero = {"name": "Player", "tag": "Player", "layer": 8, "model": "hero/hero.glb",
            "position": [x, y - 0.1, z], "rotation": [0, yaw, 0],
            "components": [{"type": "Animator", "fields": {"controller": "hero", "speed": 0}}]}
    levels = {"name": "Levels", "children": [part]}
    return {"objects": [sun, camera, hero,
                        {"name": "GamePlayObjects", "children": [levels, child(gameplay, "bullet_enemy")]}]}


def main(levels):
    scene = json.loads((CONTENT / "scenes" / "Level.json").read_text())
    sun = next(o for o in scene["objects"] if o["name"] == "Sun")
    gameplay = next(o for o in scene["objects"] if o["name"] == "GamePlayObjects")
    status = 0
    with tempfile.TemporaryDirectory() as scratch:
        for level in levels:
            content = pathlib.Path(scratch) / f"level_{level}"
            (content / "scenes").mkdir(parents=True)
            for part in CONTENT.iterdir():
                if part.name != "scenes":
                    (content / part.name).symlink_to(part)
            (content / "scenes" / "Level.json").write_text(json.dumps(scene_for(level, sun, gameplay)))
            (content / "scenes" / "BuildList.json").write_text('{"scenes": ["Level"]}')
            picture = ROOT / "docs" / "images" / f"level_{level}.png"
            picture.unlink(missing_ok=True)
            run = subprocess.run(
                ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(ROOT / "build" / "default" / "pounce"),
                 "--content", str(content), "--seconds", RUN_SECONDS,
                 "--set", f"store.path={scratch}/progress.db", "--set", f"window.screenshot={picture}",
                 "--set", f"window.screenshot_seconds={PICTURE_SECONDS}"],
                env=dict(os.environ, SDL_AUDIODRIVER="dummy"), capture_output=True, text=True)
            # The scene's own problems (a model or a field that does not load) spoil the picture.
            if run.stderr or not picture.exists():
                print(f"level_screenshots: level {level} failed\n{run.stderr}", file=sys.stderr)
                status = 1
            else:
                print(f"level_screenshots: {picture.relative_to(ROOT)} ({picture.stat().st_size} bytes)")
    return status


if __name__ == "__main__":
    sys.exit(main([int(a) for a in sys.argv[1:]] or range(8)))
