"""Heights of an area's ground, read from its `Terrain` mesh, so props and start points stand on it.

The mesh is in glTF's frame and the engine mirrors x as it loads a model, so a scene point (x, z)
lies over the file's (-x, z). The ground closes underneath, so the height at a point is the highest
triangle over it.
"""
import functools
import json
import pathlib
import struct

MODELS = pathlib.Path(__file__).resolve().parents[2] / "content" / "models"
_CELL = 4.0  # metres: the side of a bucket of triangles

_COMPONENT_FORMATS = {5121: "B", 5123: "H", 5125: "I", 5126: "f"}
_TYPE_SIZES = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


def _read_glb(path):
    data = path.read_bytes()
    json_length = struct.unpack_from("<I", data, 12)[0]
    document = json.loads(data[20:20 + json_length])
    binary_start = 20 + json_length + 8
    return document, data[binary_start:]


def _accessor(document, binary, index):
    accessor = document["accessors"][index]
    view = document["bufferViews"][accessor["bufferView"]]
    fmt = _COMPONENT_FORMATS[accessor["componentType"]]
    width = _TYPE_SIZES[accessor["type"]]
    item = struct.calcsize("<" + fmt) * width
    stride = view.get("byteStride", item)
    start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
    return [struct.unpack_from("<" + fmt * width, binary, start + i * stride) for i in range(accessor["count"])]


class Ground:
    """The top surface of one mesh of a model, in scene coordinates."""

    def __init__(self, model, mesh_name="Terrain"):
        document, binary = _read_glb(MODELS / model)
        mesh = next(m for m in document["meshes"] if m["name"] == mesh_name)
        self._triangles = []
        for primitive in mesh["primitives"]:
            points = [(-x, y, z) for x, y, z in _accessor(document, binary, primitive["attributes"]["POSITION"])]
            indices = [i[0] for i in _accessor(document, binary, primitive["indices"])]
            for i in range(0, len(indices), 3):
                self._triangles.append((points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]))
        self._buckets = {}
        for number, (a, b, c) in enumerate(self._triangles):
            low_x, high_x = min(a[0], b[0], c[0]), max(a[0], b[0], c[0])
            low_z, high_z = min(a[2], b[2], c[2]), max(a[2], b[2], c[2])
            for i in range(int(low_x // _CELL), int(high_x // _CELL) + 1):
                for k in range(int(low_z // _CELL), int(high_z // _CELL) + 1):
                    self._buckets.setdefault((i, k), []).append(number)

    def height(self, x, z):
        """The highest point of the surface over (x, z); None where there is none."""
        best = None
        for number in self._buckets.get((int(x // _CELL), int(z // _CELL)), ()):
            y = _height_in(self._triangles[number], x, z)
            if y is not None and (best is None or y > best):
                best = y
        return best


def _height_in(triangle, x, z):
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = triangle
    det = (bz - cz) * (ax - cx) + (cx - bx) * (az - cz)
    if abs(det) < 1e-9:
        return None
    u = ((bz - cz) * (x - cx) + (cx - bx) * (z - cz)) / det
    v = ((cz - az) * (x - cx) + (ax - cx) * (z - cz)) / det
    w = 1.0 - u - v
    if min(u, v, w) < -1e-6:
        return None
    return u * ay + v * by + w * cy


@functools.cache
def ground(model):
    return Ground(model)
