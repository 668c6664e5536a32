"""The enemy soldiers: their body, senses, gun and the game's own damage and scoring, and the
bullet their guns fire."""
from .scene import (BULLET_RADIUS, ENEMY_BULLET, LAYER_BULLET, LAYER_DEFAULT, LAYER_ENEMY, LAYER_PLAYER, comp, image,
                    obj, rect, stretch)

SIGHT_MASK = (1 << LAYER_DEFAULT) | (1 << LAYER_PLAYER)
CLIPS = ["Idle", "Walk", "Run", "Attack", "Hit", "death"]
# The muzzle: at the chest, where the model holds the rifle, and ahead of the soldier's own box
# collider, so its bullets do not start inside the body that fires them (a bullet's damage hits
# whatever enemy its trigger meets).
GUN_AT = [0, 1.35, 0.6]
WANDER_RADIUS = 6.0  # round where it stands, for a soldier without waypoints
# One figure for both of an enemy's health records: the game's (a bullet's trigger) and the weapon
# kit's (its hit points, whose "OnDead" credits the kill), so a soldier caught in another's fire
# loses as much of each and a kill is still the one that empties both.
ENEMY_BULLET_DAMAGE = 6
# The health bar over a soldier's head: a world-space canvas of 100 by 14 units a centimetre each.
HEALTH_BAR_AT = [0, 2.2, 0]
HEALTH_BAR_SIZE = (100, 14)
HEALTH_BAR_UNIT = 0.01


def bullet_template():
    """The enemies' bullet: 6 damage, which the hero takes at half (3 health a hit). Its trigger
    rides a kinematic body, so it meets walls and buildings (static colliders) too."""
    return obj(ENEMY_BULLET.split("/")[-1], [
        comp("Bullet", speed=60, lifeTime=2.0),
        comp("MyBulletDamage", Damage=ENEMY_BULLET_DAMAGE),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("SphereCollider", radius=BULLET_RADIUS, isTrigger=True),
    ], active=False, layer=LAYER_BULLET, model="fx/bullet.glb")


def health_bar():
    return obj("HealthBar", [rect((0, 0), HEALTH_BAR_SIZE), comp("Canvas", renderMode=2), image("ui/bar_back")], [
        obj("Fill", [stretch(), image("ui/enemy_bar_fill", type=1, fillMethod=0, fillOrigin=0, fillAmount=1.0)]),
    ], position=HEALTH_BAR_AT, scale=[HEALTH_BAR_UNIT] * 3, layer=LAYER_ENEMY)


def enemy(name, path, position, yaw, *, seed, waypoints=(), wait=2.0, sight=22.0, gun_range=45.0,
          kill_score=None):
    """One soldier at `position` (on the ground) in the map part at `path`; `waypoints` are paths of
    the points it patrols, else it wanders round where it stands; `kill_score` is the HUD's "+250"
    its death shows, when the HUD has one."""
    own = f"{path}/{name}"
    gun = f"{own}/Gun Controller"
    return obj(name, [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("BoxCollider", size=[0.7, 1.8, 0.6], center=[0, 0.9, 0]),
        comp("NavMeshAgent", speed=3.5, radius=0.35, height=1.8),
        comp("Animation", clips=CLIPS, clip="Idle"),
        comp("EnemyAnimal", seed=seed, waypoints=list(waypoints) or None, waypointWait=wait, wanderRadius=WANDER_RADIUS,
             sightRange=sight, fieldOfView=140, eyeHeight=1.6, targetHeight=1.0, sightMask=SIGHT_MASK,
             loseRange=sight + 15, giveUpTime=6.0, walkSpeed=1.6, runSpeed=3.6,
             attackClip="Attack", attackRange=2.0),
        comp("MyEnemyDamage", Health=100, HealthBar=f"{own}/HealthBar/Fill", GunController=gun,
             AnimatedScore=kill_score),
        comp("DecreasePlayerHealth", GunController=gun),
        comp("EnemyDead", ScoreAdd=250),
        comp("DamageManager", hitPoints=100, destroyOnDeath=False),
        comp("MapMarker", size=16, color=[1, 0.25, 0.2, 1], icon="ui/joystick_knob"),
    ], [obj("Gun Controller", [
        comp("ShooterAI", range=gun_range, turnSpeed=120, aimTolerance=5),
        # Prepared: the bullets it has in the air at once (rate times life, and one), so no shot builds one.
        comp("Gun", bulletTemplate=ENEMY_BULLET, damage=ENEMY_BULLET_DAMAGE, fireRate=1.5, spread=2.5, infiniteAmmo=True,
             clipSize=20, ammo=20, bulletSpeed=60, bulletLifeTime=2.0, preparedBullets=4, seed=seed + 1),
        # Switched on by the death, when its shot sounds once more.
        comp("AudioSource", enabled=False, clip="gunshot_rifle"),
        # Round the rifle, from the hands to the muzzle.
        comp("BoxCollider", size=[0.2, 0.3, 0.8], center=[0, 0, -0.3], isTrigger=True),
    ], position=GUN_AT, tag="Enemy", layer=LAYER_ENEMY), health_bar()],
        position=position, rotation=[0, yaw, 0], tag="Enemy", layer=LAYER_ENEMY, model="enemy/enemy.glb")

