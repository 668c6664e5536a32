#!/usr/bin/env python3
"""Fails when an #include crosses the layers of the source tree.

Floors, from the ground: platform/ -> sdk/ -> game/ -> app/. A floor never includes a floor above
it, and sdk/ and game/ reach the outside libraries only through platform/ headers. The build runs
this over the repository (a crossing fails `cmake --build`); give it another root to check another
tree. Each crossing is printed as `file:line: <floor> may not include <header>`, the header as
written, and the exit status is 1 when there is any.
"""

import os
import posixpath
import re
import sys

# The outside libraries, by the include paths they install, each pattern matched against a whole
# path as written between the brackets or quotes.
LIBRARIES = {
    "SDL": r"SDL2?/.*|SDL(_\w+)?\.h",
    "curl": r"curl/.*",
    "Bullet": r"(bullet|Bullet\w*|LinearMath)/.*|bt\w+\.h",
    "SQLite": r"sqlite3(ext)?\.h",
    "nlohmann": r"nlohmann/.*",
    "ImGui": r"imgui(/.*|\w*\.h)",
    "GL": r"(GL|GLES\d*|EGL|KHR|epoxy)/.*",
    "Recast/Detour": r"(recastnavigation|Recast\w*|Detour\w*)/.*|(Recast|Detour)\w*\.h",
    "tinygltf": r"tinygltf/.*|tiny_gltf\.h",
    "cpp-httplib": r"httplib\.h",
    "libpng": r"libpng\d*/.*|png(conf)?\.h",
    "libjpeg": r"turbojpeg\.h|j(peglib|error|config|morecfg)\.h",
    "GLM": r"glm/.*",
}
EVERY_LIBRARY = tuple(LIBRARIES)

# What a file of each floor (from the ground up) may not include: the floors above it, and for
# sdk/ and game/ every outside library. app/ wires everything together and may include anything.
RULES = {
    "platform": ("sdk", "game", "app"),
    "sdk": ("game", "app") + EVERY_LIBRARY,
    "game": ("app",) + EVERY_LIBRARY,
    "app": (),
}

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")

# Comments and literals are matched too, so that an #include inside one is passed over the way the
# preprocessor passes it over; only the last alternative is a directive.
TOKENS = re.compile(
    r"""
      //[^\n]*
    | /\*.*?\*/
    | R"(?P<delimiter>[^()\\\s]{0,16})\(.*?\)(?P=delimiter)"
    | "(?:\\.|[^"\\\n])*"
    | '(?:\\.|[^'\\\n])*'
    | ^[ \t]*\#[ \t]*include[ \t]*(?P<open>[<"])(?P<path>[^>"\n]+)[>"]
    """,
    re.DOTALL | re.MULTILINE | re.VERBOSE,
)

LIBRARY_PATTERNS = {name: re.compile(pattern) for name, pattern in LIBRARIES.items()}


def includes(text):
    """(line, bracket, path) of each #include directive in `text`."""
    line, counted = 1, 0
    for match in TOKENS.finditer(text):
        if match.group("path") is None:
            continue
        line += text.count("\n", counted, match.start())
        counted = match.start()
        yield line, match.group("open"), match.group("path")


def target_of(root, source, bracket, path):
    """What an include names: a path in the tree (from the root) or an outside header as written.

    A quoted include is looked for next to the including file first, as the compiler does; every
    library of ours is built with the root as its include folder, so anything else is from there.
    """
    if bracket == '"':
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(source), path))
        if not beside.startswith("../") and os.path.isfile(os.path.join(root, beside)):
            return beside
    return posixpath.normpath(path)


def crosses(forbidden, target):
    """Whether `target` belongs to a floor or a library among `forbidden`."""
    top = target.split("/", 1)[0]
    if top in RULES:
        return top in forbidden
    return any(name in forbidden and pattern.fullmatch(target) for name, pattern in LIBRARY_PATTERNS.items())


def crossings(root):
    """`file:line: <floor> may not include <header>` for each crossing below `root`, in file order."""
    found = []
    for floor, forbidden in RULES.items():
        if not forbidden:
            continue
        for folder, subfolders, files in os.walk(os.path.join(root, floor)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                source = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as file:
                    text = file.read()
                for line, bracket, path in includes(text):
                    if crosses(forbidden, target_of(root, source, bracket, path)):
                        closing = ">" if bracket == "<" else '"'
                        found.append(f"{source}:{line}: {floor} may not include {bracket}{path}{closing}")
    return found


def main(argv):
    if len(argv) > 2:
        print("usage: check_layers.py [ROOT]", file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = crossings(root)
    for crossing in found:
        print(crossing, file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) cross the layers (rules in tools/check_layers.py)",
              file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
