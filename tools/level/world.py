"""The eight map parts under "Levels": ground, props, enemies, start points."""
from .scene import LEVEL_COUNT, LEVELS, comp, obj


def build():
    """Returns the "Levels" object and what the other pieces read of it: the enemy count of each
    level ("enemy_counts") and the templates the enemies copy ("templates", objects placed under
    GamePlayObjects)."""
    levels = [obj(f"Level{i}", [comp("NavMeshSurface")], [obj("StartPoint", position=[0, 0.1, 0])], active=False)
              for i in range(LEVEL_COUNT)]
    return obj(LEVELS.split("/")[-1], [], levels), {"enemy_counts": [0] * LEVEL_COUNT, "templates": []}
