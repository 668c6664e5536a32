"""The level's controller object, the hero, the camera and the hero's bullet template."""
from .scene import LEVEL_COUNT, SCRIPTS, comp, obj, start_point_path, level_path, PLAYER


def build_scripts(info):
    return [obj(SCRIPTS.split("/")[-1], [
        comp("GameStat"),
        comp("EnemyCounter", NumberOfEnemies=info["enemy_counts"]),
        comp("SetPositionOfPlayer", LevelPositions=[start_point_path(i) for i in range(LEVEL_COUNT)],
             Levels=[level_path(i) for i in range(LEVEL_COUNT)], PlayerGorilla=PLAYER),
    ])]


def build_player(info):
    return [obj(PLAYER.split("/")[-1], tag="Player")]


def build_templates(info):
    return []
