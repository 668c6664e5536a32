#!/usr/bin/env python3
"""tools/check_layers.py over small trees written for each case: every kind of crossing fails and
is named where it stands, and a tree that keeps to the layers passes.

usage: check_layers_test.py PATH/TO/check_layers.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = None  # the script under test, from the command line


def run_checker(files):
    """Exit status and the lines printed when checking a tree of `files` ({path: text})."""
    with tempfile.TemporaryDirectory(prefix="pounce-layers-") as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as file:
                file.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, timeout=30)
    return done.returncode, done.stdout.splitlines() + done.stderr.splitlines()


# (the including file, the directive): each one a crossing.
CROSSINGS = [
    ("platform/engine/Scene.cpp", '#include "sdk/ads/MarloAdsManager.h"'),
    ("platform/engine/Scene.cpp", "#include <game/play/Cat.h>"),
    ("platform/services/Log.h", '#include "app/pounce/Game.h"'),
    ("sdk/ads/Ads.cpp", '#include "game/flow/Menu.h"'),
    ("sdk/ads/Ads.cpp", '#include "app/backend/DevBackend.h"'),
    ("game/play/Cat.cpp", '#include "app/pounce/Game.h"'),
    ("sdk/demo/Demo.cpp", "#include <SDL.h>"),
    ("sdk/demo/Demo.cpp", "#include <SDL2/SDL_mixer.h>"),
    ("sdk/demo/Demo.cpp", "#include <SDL_opengl.h>"),
    ("sdk/demo/Demo.cpp", "#include <curl/curl.h>"),
    ("game/play/Cat.cpp", "#include <btBulletDynamicsCommon.h>"),
    ("game/play/Cat.cpp", "#include <bullet/btBulletCollisionCommon.h>"),
    ("game/play/Cat.cpp", "#include <BulletCollision/CollisionDispatch/btGhostObject.h>"),
    ("game/play/Cat.cpp", "#include <LinearMath/btVector3.h>"),
    ("sdk/support/Store.cpp", "#include <sqlite3.h>"),
    ("sdk/support/Store.cpp", '#include "nlohmann/json.hpp"'),
    ("game/flow/Hud.cpp", "#include <imgui.h>"),
    ("game/flow/Hud.cpp", "#include <imgui_impl_sdl.h>"),
    ("game/flow/Hud.cpp", "#include <GL/gl.h>"),
    ("game/flow/Hud.cpp", "#include <epoxy/gl.h>"),
    ("game/play/Path.h", "#include <Recast.h>"),
    ("game/play/Path.h", "#include <DetourNavMeshQuery.h>"),
    ("game/play/Path.h", "#include <recastnavigation/DetourCrowd.h>"),
    ("game/play/Model.cpp", "#include <tiny_gltf.h>"),
    ("sdk/ads/Ads.cpp", "#include <httplib.h>"),
    ("sdk/crosspromo/Icon.cpp", "#include <png.h>"),
    ("sdk/crosspromo/Icon.cpp", "#include <jpeglib.h>"),
    ("game/camera/Follow.cpp", "#include <glm/glm.hpp>"),
    # Spelled the ways the preprocessor still reads as an include.
    ("sdk/demo/Demo.cpp", "  #  include<SDL.h>"),
    ("sdk/demo/Demo.cpp", "#include <curl/curl.h>  // for the tests"),
]


class CheckLayersTest(unittest.TestCase):
    def test_each_crossing_fails_and_is_named_where_it_stands(self):
        for source, directive in CROSSINGS:
            with self.subTest(source=source, directive=directive):
                status, lines = run_checker({source: "// first line\n\n" + directive + "\n"})
                header = directive.split("include", 1)[1].split("//")[0].strip()
                floor = source.split("/", 1)[0]
                self.assertEqual(status, 1)
                self.assertEqual(lines[0], f"{source}:3: {floor} may not include {header}")
                self.assertEqual(len(lines), 2, lines)  # and the count

    def test_every_crossing_of_a_tree_is_listed_in_file_order(self):
        status, lines = run_checker(
            {
                # A comment opener inside a line comment opens nothing.
                "sdk/b/B.cpp": "// reads sdk/*.json\n#include <SDL.h>\n/* and more */\n",
                "sdk/a/A.h": "#pragma once\n#include <string>\n#include <sqlite3.h>\n#include \"game/G.h\"\n",
                "platform/P.cpp": "/* two\n   lines */ int x;\n#include \"sdk/S.h\"\n",
            }
        )
        self.assertEqual(status, 1)
        self.assertEqual(
            lines,
            [
                'platform/P.cpp:3: platform may not include "sdk/S.h"',
                "sdk/a/A.h:3: sdk may not include <sqlite3.h>",
                'sdk/a/A.h:4: sdk may not include "game/G.h"',
                "sdk/b/B.cpp:2: sdk may not include <SDL.h>",
                "check_layers: 4 include(s) cross the layers (rules in tools/check_layers.py)",
            ],
        )

    def test_a_relative_include_counts_for_the_file_it_reaches(self):
        files = {"game/play/Cat.h": "#pragma once\n", "sdk/ads/Ads.cpp": '#include "../../game/play/Cat.h"\n'}
        status, lines = run_checker(files)
        self.assertEqual(status, 1)
        self.assertEqual(lines[0], 'sdk/ads/Ads.cpp:1: sdk may not include "../../game/play/Cat.h"')
        # A header of the same name beside the file is its own, not the library's.
        self.assertEqual(run_checker({"sdk/ads/png.h": "", "sdk/ads/Ads.cpp": '#include "png.h"\n'}), (0, []))

    def test_a_tree_that_keeps_to_the_layers_passes(self):
        status, lines = run_checker(
            {
                "platform/desktop/Window.cpp": "#include <SDL.h>\n#include <GL/gl.h>\n#include <imgui.h>\n",
                "platform/services/Json.cpp": '#include "Json.h"\n#include <nlohmann/json.hpp>\n',
                "platform/services/Store.cpp": "#include <sqlite3.h>\n#include <curl/curl.h>\n",
                "platform/services/Image.cpp": "#include <png.h>\n#include <jpeglib.h>\n",
                "platform/engine/Math.h": "#include <glm/glm.hpp>\n",
                "sdk/ads/Ads.h": '#include <string>\n#include <glob.h>\n#include "platform/ui/Button.h"\n',
                "sdk/ads/Ads.cpp": '#include "Ads.h"\n#include <sdk/ads/Ads.h>\n#include <curses.h>\n',
                "game/play/Cat.cpp": '#include "sdk/ads/Ads.h"\n#include "platform/engine/Math.h"\n',
                "app/pounce/Game.cpp": '#include "game/play/Cat.h"\n#include <SDL.h>\n#include <httplib.h>\n',
                # Not an include the compiler would read.
                "sdk/support/Notes.cpp": (
                    "// #include <SDL.h>\n"
                    "/* #include \"game/play/Cat.h\"\n"
                    "   #include <curl/curl.h> */\n"
                    'const char* a = "#include <sqlite3.h>";\n'
                    'const char* b = R"x(\n#include <imgui.h>\n)x";\n'
                    "int n = 1'000'000;\n"
                ),
                # Outside the floors nothing is checked.
                "tests/sdk/StoreTest.cpp": "#include <sqlite3.h>\n#include \"game/play/Cat.h\"\n",
                "sdk/README.md": "#include <SDL.h>\n",
            }
        )
        self.assertEqual((status, lines), (0, []))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    CHECKER = sys.argv.pop(1)
    unittest.main()
