"""The intro: three shots on timers, then the playable part is shown.

The shots are set over a land of their own, far from the map parts (which stay switched off until
the intro ends): 1) the plane flying a wide circle with the hero at its open door, seen from beside
it; 2) the hero, in the chosen skin as in every shot, at the door close up; 3) the hero outside the door jumps, the parachute opens as gravity
takes it, and it lands on the "Land Cube" below. Each cut shows a black picture that fades away.
"""
import math

from .scene import GAMEPLAY, SKINS, comp, obj, stretch

HERO_MODEL = "hero/hero.glb"
LAND_AT = (1000.0, 0.0, 0.0)  # the intro's land, far east of the map parts at the origin

# The delays of CutSceneScript: the first shot, the second, the third until the jump, and the third
# until the level is shown. The parachute opens CutSceneScript.kJumpSeconds (0.6 s) after the jump.
FIRST_SHOT = 3.0
SECOND_SHOT = 2.5
JUMP_AFTER = 1.0
GAMEPLAY_AFTER = 4.0
FADE_SECONDS = 0.8

ROOT = "CutSceneObjects"
FIRST, SECOND, THIRD = ROOT + "/FirstShot", ROOT + "/SecondShot", ROOT + "/ThirdShot"
GORILLA_FLYING = FIRST + "/Flight/Plane/Gorilla"  # at the door as the plane flies
GORILLA1 = SECOND + "/Gorilla1"
GORILLA2 = THIRD + "/Gorilla2"
FADES = ROOT + "/FadeCanvas"

# Where a hero stands at the plane's door, in the plane's own space: the door opens the left side
# (-x) behind the wing, its sill at 0.9 m. Inside the doorway, or on the step just outside it.
DOOR_INSIDE = (-0.55, 0.9, -1.15)
DOOR_OUTSIDE = (-1.3, 0.9, -1.15)
FACING_OUT = (0.0, -90.0, 0.0)  # the plane faces +z; out of its door is -x

# The first shot's circle: the plane flies round a pivot above the land, the camera beside it.
CIRCLE_RADIUS = 70.0
CIRCLE_HEIGHT = 60.0
CIRCLE_DEGREES_PER_FRAME = 0.2

SECOND_PLANE_AT = (LAND_AT[0], 60.0, LAND_AT[2] + 200.0)
THIRD_PLANE_AT = (LAND_AT[0], 12.0, LAND_AT[2])  # low over the landing pad


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def look(frm, to):
    """Euler angles (pitch down positive, yaw from +z toward +x) that face `to` from `frm`."""
    dx, dy, dz = (t - f for f, t in zip(frm, to))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0.0]


def camera(name, frm, to, active=None, fov=50):
    return obj(name, [comp("Camera", fieldOfView=fov, farClipPlane=600, depth=0)], position=frm,
               rotation=look(frm, to), active=active)


def plane(name, position, rotation=(0, 0, 0), children=()):
    """The plane with its propeller turning."""
    return obj(name, [comp("Animator", controller="plane")], children, model="intro/plane.glb",
               position=position, rotation=rotation)


def hero(name, position, children=(), components=()):
    return obj(name, [comp("Animator", controller="hero_intro"), *components], children, model=HERO_MODEL,
               position=position, rotation=FACING_OUT)


def first_shot():
    pivot_at = add(LAND_AT, (0.0, CIRCLE_HEIGHT, 0.0))
    # Turning about +y carries a point on +x toward -z: the plane faces its way round.
    plane_at = (CIRCLE_RADIUS, 0.0, 0.0)
    camera_at = (CIRCLE_RADIUS + 18.0, 14.0, 16.0)  # outside the circle: the land behind the plane
    return obj(name_of(FIRST), [], [
        obj("Flight", [comp("RotateObject", Axis="y", Speed=CIRCLE_DEGREES_PER_FRAME)], [
            plane("Plane", plane_at, (0, 180, 0), [hero(name_of(GORILLA_FLYING), DOOR_INSIDE)]),
            camera("Camera1", camera_at, add(plane_at, (0, 1.5, 0))),
        ], position=pivot_at),
    ])


def second_shot():
    hero_at = add(SECOND_PLANE_AT, DOOR_INSIDE)
    return obj(name_of(SECOND), [], [
        plane("Plane", SECOND_PLANE_AT),
        hero(name_of(GORILLA1), hero_at),
        camera("Camera2", add(hero_at, (-6.0, 1.2, 2.5)), add(hero_at, (0, 0.7, 0)), fov=40),
    ], active=False)


def third_shot():
    hero_at = add(THIRD_PLANE_AT, DOOR_OUTSIDE)
    pad_at = (hero_at[0] - 1.5, LAND_AT[1], hero_at[2])
    return obj(name_of(THIRD), [], [
        plane("Plane", THIRD_PLANE_AT),
        # The body CutSceneScript gives it as the parachute opens lands the box on the pad; the
        # trigger, a little lower, meets the pad as it does, and GorillaLand takes the body off.
        hero(name_of(GORILLA2), hero_at, [
            obj("Parachute", model="intro/parachute.glb", position=[0, 0.9, 0], active=False),
        ], [comp("BoxCollider", size=[0.6, 1.0, 1.6], center=[0, 0.5, 0]),
            comp("SphereCollider", isTrigger=True, radius=0.5, center=[0, 0.45, 0]), comp("GorillaLand")]),
        obj("Land Cube", [comp("BoxCollider", size=[4, 0.6, 4], center=[0, 0.3, 0])], model="props/land_cube.glb",
            position=pad_at),
        camera("IdleCamera", add(hero_at, (-7.5, 0.3, 3.5)), add(hero_at, (0, 0.8, 0)), fov=45),
        camera("JumpCamera", add(pad_at, (-16.0, 6.0, 11.0)), add(pad_at, (0, 6.0, 0)), active=False, fov=55),
    ], active=False)


def fade(name):
    """A black picture over the whole screen that fades away as soon as it is shown."""
    return obj(name, [stretch(), comp("Image", color=[0, 0, 0, 1]),
                      comp("ImageFade", duration=FADE_SECONDS), comp("DestroyFadeImage")], active=False)


def name_of(path):
    return path.split("/")[-1]


def build(info):
    shots = obj(ROOT, [], [
        obj("Land", model="map/area0_forest.glb", position=LAND_AT),
        first_shot(),
        second_shot(),
        third_shot(),
        obj(name_of(FADES), [comp("Canvas")], [fade("FadeImage1"), fade("FadeImage2")]),
    ])
    script = obj("CutScene", [comp(
        "CutSceneScript",
        FirstObject=FIRST, SecondObject=SECOND, ThirddObject=THIRD, Gorilla2=GORILLA2,
        Parachute=GORILLA2 + "/Parachute", FadeImage1=FADES + "/FadeImage1", FadeImage2=FADES + "/FadeImage2",
        IdleCamera=THIRD + "/IdleCamera", JumpCamera=THIRD + "/JumpCamera", CutSceneObjects=ROOT,
        GamePlayObjects=GAMEPLAY, Camera3=THIRD + "/IdleCamera",
        TimeToOnSecondCamera=FIRST_SHOT, TimeToOnThirdCamera=SECOND_SHOT, TimeToJump=JUMP_AFTER,
        TimeToOnGamePlay=GAMEPLAY_AFTER, Mats=SKINS,
        Gorilla1Mats=[GORILLA_FLYING + "/Hero/Body", GORILLA1 + "/Hero/Body"], Gorilla2Mats=[GORILLA2 + "/Hero/Body"],
    )])
    return [shots, script]
