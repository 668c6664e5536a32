"""The level's controller object, the hero, the camera and the hero's bullet template.

The hero's root carries the body, the locomotion and an animator on content/animators/hero.json
that poses the model from the locomotion's "Speed", "Sprint", "Grounded" and "Jump". The model's
own animator (hero_model.json) takes GoriilaScript's Walk/Run/Idle flags and MyPlayerHealth's
"Die": the flags alone cannot tell a hero that stopped after a sprint from one still sprinting
(the stop leaves "Run" up), so the body's locomotion is left to the root and the model plays only
the death over it.
"""
import sys

from . import hud as hud_module
from .scene import (BULLET_RADIUS, GAMEPLAY, HUD, LAYER_BULLET, LAYER_DEFAULT, LAYER_PLAYER, LEVEL_COUNT, MAIN_CAMERA,
                    PLAYER, PLAYER_BULLET, SCRIPTS, SKINS, comp, level_path, obj, start_point_path)

HERO_MODEL = "hero/hero.glb"
MODEL = PLAYER + "/Model"
WEAPONS = PLAYER + "/Weapons"
PICKUP_SOUND = GAMEPLAY + "/PickupSound"
# The skinned renderer of the hero's model: the parts a skin is put on.
HERO_SKINNED = ["Hero/Body"]

STORE_LINKS = [
    "https://play.google.com/store/apps/details?id=com.marlogames.wolfpack",
    "https://play.google.com/store/apps/details?id=com.marlogames.rhinorush",
    "https://play.google.com/store/apps/details?id=com.marlogames.eaglestrike",
]
PROMO_ICONS = ["ui/icon_star", "ui/icon_coin", "ui/icon_video"]
ICON_ROTATION_DELAY = 2.0


def _paths(entry, prefix):
    path = f"{prefix}/{entry['name']}" if prefix else entry["name"]
    yield path
    for child in entry.get("children", []):
        yield from _paths(child, path)


_unlinked = set()


def hud_linker(info):
    """A function from a HUD part's path under the canvas to its scene path, or to None (the field
    left out) while the HUD does not have that part yet, said once on stderr: the scene never
    holds a reference to nothing."""
    parts = set(_paths(hud_module.build(info), GAMEPLAY))

    def link(path):
        full = f"{HUD}/{path}"
        if full in parts:
            return full
        if path not in _unlinked:
            _unlinked.add(path)
            print(f"player: the HUD has no '{path}' yet; left unlinked", file=sys.stderr)
        return None

    return link


def name_of(path):
    return path.split("/")[-1]


# --- Scripts ------------------------------------------------------------------------------------

def build_scripts(info):
    hud = hud_linker(info)
    return [obj(name_of(SCRIPTS), [
        comp("GameStat",
             FailPanel=hud("FailPanel"), CompletePanel=hud("CompletePanel"), PausePanel=hud("PausePanel"),
             MoveJoyStick=hud("Controls/MoveJoyStick"), FireButton=hud("Controls/FireButton"),
             RunButton=hud("Controls/RunButton"), LockTrackpad=hud("Controls/LockTrackpad"),
             FadeImage=hud("FadeImage"), Mats=SKINS, GorillaMat=[f"{MODEL}/{part}" for part in HERO_SKINNED],
             Score=hud("CompletePanel/Score"), Killed=hud("CompletePanel/Killed"),
             Icons=PROMO_ICONS, URLs=STORE_LINKS, IconButtonImage=hud("PromoIcon"),
             CrossImage=hud("PromoCross")),
        comp("EnemyCounter", NumberOfEnemies=info["enemy_counts"], RemainingEnemies=hud("Remaining/Count")),
        comp("GameManager"),
        comp("HealthIncreament", GorillaPlayer=PLAYER, RewardedPanel=hud("RewardedPanel")),
        comp("SetPositionOfPlayer", LevelPositions=[start_point_path(i) for i in range(LEVEL_COUNT)],
             Levels=[level_path(i) for i in range(LEVEL_COUNT)], PlayerGorilla=PLAYER),
        comp("GameUI", Logo="ui/logo"),
        # The frame rate under GameUI's kills and score (its own place is on the kills' line).
        comp("fps3", recc={"x": 20, "y": 100, "width": 120, "height": 25}),
        # The promotional icon's rotation starts a while into the level.
        comp("DelayedCalls", delay=ICON_ROTATION_DELAY,
             calls=[{"object": SCRIPTS, "component": "GameStat", "operation": "ChangeIcon"}]),
    ])]



# --- The hero -----------------------------------------------------------------------------------

# Guns: (object, model, Gun fields, HUD picture, shot sound). Both fire the hero's bullet with the balance's
# damage; the rifle empties its clip fast, the pistol is the slow gun that never runs dry.
GUNS = [
    ("Rifle", "fx/rifle.glb", dict(clipSize=30, ammo=30, fireRate=8, reloadTime=1.5, spread=1.5,
                                   recoilKick=1.2, bulletSpeed=80, seed=1), "ui/touch_fire", "gunshot_rifle"),
    ("Pistol", "fx/pistol.glb", dict(clipSize=12, ammo=12, infiniteAmmo=True, fireRate=2.5, reloadTime=1.0,
                                     spread=2.5, recoilKick=2.5, bulletSpeed=70, seed=2), "ui/touch_switch",
     "gunshot_pistol"),
]
GUN_DAMAGE = 25

# The holder stands under the hero's chin, on its right; the camera's pitch turns it to aim. The
# muzzles stay outside the hero's reach volume at every pitch, or the hero's own bullets would
# meet the hero (MyBulletDamage hurts whatever tagged "Player" its trigger meets).
WEAPONS_AT = [0.17, 0.55, 0.95]
REACH_CENTRE = [0, 0.6, -0.2]
REACH_RADIUS = 1.1

# Feet: a small trigger hung on each paw of the model, so that it meets the ground as the paw
# comes down and leaves it as the paw lifts: a step each time.
FEET = [
    ("FootFrontLeft", "FrontLeftPaw"),
    ("FootFrontRight", "FrontRightPaw"),
    ("FootHindLeft", "HindLeftPaw"),
    ("FootHindRight", "HindRightPaw"),
]
FOOT_AT = [0, -0.05, 0]  # on the paw's node
FOOT_RADIUS = 0.08

# Footstep surfaces: (name, the ground's material names, clips).
SURFACES = [
    ("Grass", ["Ground"], ["footstep_grass", "footstep_dirt"]),
    ("Stone", ["Painted"], ["footstep_stone"]),
    ("Wood", ["Planks"], ["footstep_wood"]),
]
FOOTSTEPS = PLAYER + "/Footsteps"


def gun(name, model, fields, icon, sound):
    # The bullets it has in the air at once (rate times the default 2 s life, and one) are made
    # ready at the start, so that no shot builds one.
    prepared = int(fields["fireRate"] * 2.0) + 1
    return obj(name, [
        comp("Gun", damage=GUN_DAMAGE, bulletTemplate=PLAYER_BULLET, muzzle=f"{WEAPONS}/{name}/{name}/Muzzle",
             icon=icon, preparedBullets=prepared, **fields),
        comp("AudioSource", clip=sound, playOnAwake=False, volume=0.8),
    ], model=model, layer=LAYER_PLAYER)


def weapons():
    return obj(name_of(WEAPONS), [
        comp("PlayerController", active=True, lockMouse=True),
        comp("WeaponController", weapons=[f"{WEAPONS}/{name}" for name, *_ in GUNS], currentWeapon=0),
        comp("DamageManager", hitPoints=1000),
        comp("PlayerManager"),
        comp("PlayerDead", gameOverComponent="GameManager", gameOverOperation="GameOver"),
    ], [gun(*entry) for entry in GUNS], position=WEAPONS_AT, layer=LAYER_PLAYER)


def loop_sound(name, clip):
    """A looping sound GoriilaScript shows while the hero walks or runs."""
    return obj(name, [comp("AudioSource", clip=clip, loop=True, playOnAwake=True, volume=0.6)],
               active=False, layer=LAYER_PLAYER)


def surface(name, materials, clips):
    return {"name": name, "source": FOOTSTEPS, "textureOrMaterialNames": materials, "audioClips": clips}


def build_player(info):
    hud = hud_linker(info)
    hero = obj(name_of(PLAYER), [
        comp("Rigidbody", mass=80, freezeRotationX=True, freezeRotationY=True, freezeRotationZ=True),
        comp("CapsuleCollider", radius=0.45, height=1.2, center=[0, 0.6, 0]),
        # Melee and pickups: what stands within reach of the hero.
        comp("SphereCollider", isTrigger=True, radius=REACH_RADIUS, center=REACH_CENTRE),
        # The game's own health (MyPlayerHealth) decides the hero's life in a level; the controller
        # keeps a count of bites too, which must never stop the hero first.
        comp("ThirdPersonController", maxHealth=1000000),
        comp("Animator", controller="hero", model=HERO_MODEL),
        comp("GoriilaScript", GorillaObject=MODEL, WalkSound=PLAYER + "/WalkSound",
             RunSound=PLAYER + "/RunSound"),
        comp("MyPlayerHealth", Health=100, HealthBar=hud("HealthBar/Fill"), AnimatedPlayer=MODEL,
             StatScr=SCRIPTS, BloodSplash=hud("BloodSplash"), PickupSound=PICKUP_SOUND,
             PickupAnimatedScore=hud("PickupScore")),
        comp("FootstepPlayer", defaultSurface=surface("Default", [], ["footstep_dirt"]),
             customSurfaces=[surface(*entry) for entry in SURFACES]),
        comp("MapMarker", size=22, color=[0.3, 0.8, 1, 1], icon="ui/joystick_knob"),
    ], [
        obj(name_of(MODEL), [comp("Animator", controller="hero_model")], model=HERO_MODEL, layer=LAYER_PLAYER),
        weapons(),
        loop_sound("WalkSound", "walk_loop"),
        loop_sound("RunSound", "run_loop"),
        obj(name_of(FOOTSTEPS), [comp("AudioSource", playOnAwake=False, volume=0.7)], layer=LAYER_PLAYER),
        *[obj(name, [comp("SphereCollider", isTrigger=True, radius=FOOT_RADIUS), comp("FootStepTrigger"),
                     comp("NodeAttachment", model=MODEL, node=paw)],
              position=FOOT_AT, layer=LAYER_PLAYER) for name, paw in FEET],
    ], tag="Player", layer=LAYER_PLAYER)

    camera = obj(name_of(MAIN_CAMERA), [
        comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=400, depth=1),
        comp("TPCamera", target=PLAYER, CameraStateList="HeroCameraStates", cullingLayer=[LAYER_DEFAULT],
             Guns=WEAPONS, GorillaPlayer=PLAYER),
        comp("RayCastBreed"),
    ], position=[0, 2, -4])
    return [hero, camera]


# --- Templates ----------------------------------------------------------------------------------

def build_templates(info):
    bullet = obj(name_of(PLAYER_BULLET), [
        comp("Bullet", damage=GUN_DAMAGE),
        comp("MyBulletDamage", Damage=GUN_DAMAGE),
        # A trigger meets buildings and cars (static colliders) only on a body.
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("SphereCollider", isTrigger=True, radius=BULLET_RADIUS),
    ], model="fx/bullet.glb", layer=LAYER_BULLET, active=False)
    pickup = obj(name_of(PICKUP_SOUND), [
        comp("AudioSource", clip="pickup_coin", playOnAwake=True),
        comp("DestroyGameobject", TimeToDestroy=1.0),
    ], active=False)
    return [bullet, pickup]
