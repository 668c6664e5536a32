"""The intro: three shots on timers, then the playable part is shown."""
from .scene import obj


def build(info):
    return [obj("CutSceneObjects")]
