"""The level's HUD canvas: touch controls, bars, counters, the minimap, panels and offers."""
from .scene import HUD, comp, obj


def build(info):
    return obj(HUD.split("/")[-1], [comp("Canvas")])
