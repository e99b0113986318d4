#!/usr/bin/env python3
"""Writes the players' clips as keyframes under data/clips/ and the faces under data/faces/.

The clips are authored here as poses and gaits: a gait plants each foot on the floor for its share
of the stride while the root moves on at the gait's ground speed, and the legs reach the feet by
inverse kinematics on data/skeletons/player.txt, so that a foot on the floor stays where it is.
Run it from the top of the tree after changing a motion; the text it writes is what mkdata reads.
"""

import math
import os
import sys

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SKELETON = "skeletons/player.txt"
LEFT_LEG, RIGHT_LEG = (0, 1, 2, 3, 4), (5, 6, 7, 8, 9)
ANKLE_HEIGHT = 20  # the ankle over the floor, with the foot flat
ROOT_HEIGHT = 216
LEG_LENGTH = 180  # from the hip to the ankle


def read_skeleton():
    bones = []
    with open(os.path.join(TOP, "data", SKELETON)) as f:
        for line in f:
            fields = line.split("#")[0].split()
            if fields and fields[0] == "bone":
                bones.append((fields[1], fields[2], tuple(float(v) for v in fields[3:6])))
    names = [b[0] for b in bones]
    return [(name, -1 if parent == "root" else names.index(parent), off)
            for name, parent, off in bones]


BONES = read_skeleton()
NAMES = [b[0] for b in BONES]


# Rotations as the game builds them: about z first, then y, then x; a parent's turn carries its
# children. Matrices are row lists acting on column vectors.
def rot(x, y, z):
    def rx(a):
        c, s = math.cos(a), math.sin(a)
        return [[1, 0, 0], [0, c, -s], [0, s, c]]

    def ry(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

    def rz(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, -s, 0], [s, c, 0], [0, 0, 1]]

    d = math.pi / 180
    return mul(rx(x * d), mul(ry(y * d), rz(z * d)))


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def chain(angles, bones, start=(0.0, 0.0, 0.0), start_rot=None):
    """The joint positions of a chain of bones under given angles, from the root."""
    m = start_rot or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    p = list(start)
    out = []
    for bone in bones:
        m = mul(m, rot(*angles[bone]))
        off = BONES[bone][2]
        p = [p[i] + apply(m, off)[i] for i in range(3)]
        out.append(list(p))
    return out, m


def leg_ik(leg, ankle, pitch=0.0, toe=0.0, guess=None):
    """Angles of the hip, thigh, shin and foot that put the ankle at a place of the root's space,
    the sole turned `pitch` degrees toes down from flat."""
    hip, thigh, shin, foot, toes = leg
    a = guess[:] if guess else [0.0, -10.0, 20.0]  # thigh x, thigh z, shin x

    def reach(v):
        angles = {hip: (0, 0, 0), thigh: (v[0], 0, v[1]), shin: (v[2], 0, 0)}
        pts, _ = chain(angles, (hip, thigh, shin))
        return pts[-1]

    for _ in range(40):
        p = reach(a)
        err = [ankle[i] - p[i] for i in range(3)]
        if sum(e * e for e in err) < 1e-6:
            break
        jac = []
        for j in range(3):
            b = a[:]
            b[j] += 0.01
            q = reach(b)
            jac.append([(q[i] - p[i]) / 0.01 for i in range(3)])
        # Damped least squares on the three angles.
        jt = jac  # rows: angle j, columns: axis i
        jtj = [[sum(jt[r][i] * jt[c][i] for i in range(3)) + (0.5 if r == c else 0) for c in range(3)]
               for r in range(3)]
        g = [sum(jt[r][i] * err[i] for i in range(3)) for r in range(3)]
        step = solve3(jtj, g)
        a = [a[j] + max(-20, min(20, step[j])) for j in range(3)]
        a[2] = max(0.0, a[2])  # a knee bends one way
    # The sole flat on the floor and pointing ahead, then turned toes down by `pitch`: the foot's
    # own turn is what is left of that after the thigh's and the shin's.
    leg_rot = mul(rot(a[0], 0, a[1]), rot(a[2], 0, 0))
    foot_rot = mul(transpose(leg_rot), rot(pitch, 0, 0))
    foot_angles = euler(foot_rot)
    return {hip: (0, 0, 0), thigh: (a[0], 0, a[1]), shin: (a[2], 0, 0), foot: foot_angles,
            toes: (-pitch * 0.8 + toe if pitch > 0 else toe, 0, 0)}, a


def transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def euler(m):
    """The angles in degrees of a rotation made as rot() makes it: Rx Ry Rz."""
    d = 180 / math.pi
    y = math.asin(max(-1.0, min(1.0, m[0][2])))
    z = math.atan2(-m[0][1], m[0][0])
    x = math.atan2(-m[1][2], m[2][2])
    return (x * d, y * d, z * d)


def solve3(m, v):
    det = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
    out = []
    for c in range(3):
        mm = [row[:] for row in m]
        for r in range(3):
            mm[r][c] = v[r]
        out.append((mm[0][0] * (mm[1][1] * mm[2][2] - mm[1][2] * mm[2][1])
                    - mm[0][1] * (mm[1][0] * mm[2][2] - mm[1][2] * mm[2][0])
                    + mm[0][2] * (mm[1][0] * mm[2][1] - mm[1][1] * mm[2][0])) / det)
    return out


class Clip:
    def __init__(self, number, name, frames, rate=30):
        self.number, self.name, self.frames, self.rate = number, name, frames, rate
        self.keys = {}  # frame -> {bone: angles}
        self.root = {}  # frame -> (x, y, z)
        self.turn = {}  # frame -> degrees to his left
        self.marks = []

    def pose(self, frame, angles, root=None):
        self.keys.setdefault(frame, {}).update(angles)
        if root:  # a pose without a root keeps the root where its neighbours put it
            self.root[frame] = tuple(root)

    def mark(self, frame, name):
        self.marks.append((frame, name))

    def text(self):
        lines = [f"clip {self.number} {self.name} {self.frames} {self.rate}"]
        for frame, name in sorted(self.marks):
            lines.append(f"mark {frame} {name}")
        for frame in sorted(self.keys):
            for bone in sorted(self.keys[frame]):
                x, y, z = self.keys[frame][bone]
                lines.append(f"turn {frame} {NAMES[bone]} {x:.1f} {y:.1f} {z:.1f}")
        for frame in sorted(set(self.root) | set(self.turn)):
            if frame in self.root:
                x, y, z = self.root[frame]
                lines.append(f"move {frame} root {x:.2f} {y:.2f} {z:.2f}")
            if frame in self.turn:
                lines.append(f"turn {frame} root 0 {self.turn[frame]:.1f} 0")
        return "\n".join(lines) + "\n"


B = {name: i for i, name in enumerate(NAMES)}


def upper(spine=0, chest=0, neck=0, head=0, twist=0, larm=(0, 0, -8), lelbow=-15, rarm=(0, 0, 8),
          relbow=-15, lhand=0, rhand=0, lean_side=0):
    """The upper body: the spine's lean forward, the arms as (forward swing, twist, out to the
    side) with the elbows' bend."""
    return {B["waist"]: (spine, twist * 0.5, lean_side), B["chest"]: (chest, twist * 0.5, 0),
            B["neck"]: (neck, 0, 0), B["head"]: (head, -twist, 0),
            B["lcollar"]: (0, 0, 0), B["lupperarm"]: (larm[0], larm[1], larm[2]),
            B["lforearm"]: (lelbow, 0, 0), B["lhand"]: (lhand, 0, 0),
            B["rcollar"]: (0, 0, 0), B["rupperarm"]: (rarm[0], rarm[1], rarm[2]),
            B["rforearm"]: (relbow, 0, 0), B["rhand"]: (rhand, 0, 0)}


def hip_of(leg):
    return BONES[leg[0]][2]


def stand_legs(drop=0.0, spread=0.0, lz=0.0, rz=0.0, lpitch=0.0, rpitch=0.0, lift=(0.0, 0.0)):
    """Both feet on the floor under a root lowered by `drop`: feet `spread` wider than the hips,
    ahead by lz and rz, lifted by lift."""
    out = {}
    for leg, z, pitch, side, up in ((LEFT_LEG, lz, lpitch, -1, lift[0]), (RIGHT_LEG, rz, rpitch, 1, lift[1])):
        hx = hip_of(leg)[0]
        ankle = (hx + side * spread, ANKLE_HEIGHT + up - (ROOT_HEIGHT - drop), z)
        angles, _ = leg_ik(leg, ankle, pitch)
        out.update(angles)
    return out


# ---------------------------------------------------------------------------------------------
# Gaits: cycles whose root moves at the ground speed, with each foot planted for its share.

def gait(number, name, speed, frames, stance, lift, drop, bob, arm, lean, rate=30, back=False,
         side=0, dribble=False):
    """speed in renderer units a second along his facing (negative backwards) or, with `side`,
    to his right (1) or left (-1)."""
    clip = Clip(number, name, frames + 1, rate)
    clip.mark(0, "loop")
    cycle = frames / rate
    stride = abs(speed) * cycle  # one step of each foot
    # The root sinks as far as the legs need to reach the ends of the stance with the knees soft.
    reach = stance * stride / 2
    drop = max(drop, LEG_LENGTH - math.sqrt(max((0.96 * LEG_LENGTH) ** 2 - reach * reach, 0)) + bob)
    guesses = {}
    for f in range(frames + 1):
        t = f / frames
        travel = speed * cycle * t
        angles = {}
        for leg, phase0, name_ in ((LEFT_LEG, 0.0, "l"), (RIGHT_LEG, 0.5, "r")):
            p = (t + phase0) % 1.0
            hx = hip_of(leg)[0]
            if p < stance:  # on the floor: from ahead of the hip to behind it
                u = p / stance
                along = stride * stance * (0.5 - u)
                up, pitch = 0.0, 0.0
            else:  # in the air: from behind to ahead
                u = (p - stance) / (1 - stance)
                eased = 0.5 - 0.5 * math.cos(math.pi * u)
                along = -stride * stance / 2 + eased * stride * stance
                up = lift * math.sin(math.pi * u)
                pitch = 25 * max(0.0, 1 - u * 3) if not back else 0.0
            sgn = -1 if speed < 0 else 1
            if side:
                x, z = hx + along * side, 0.0
            else:
                x, z = hx, along * sgn
            root_y = -drop + bob * math.cos(4 * math.pi * t) * (1 if stance >= 0.5 else -1)
            ankle = (x, ANKLE_HEIGHT + up - (ROOT_HEIGHT + root_y), z)
            leg_angles, guesses[name_] = leg_ik(leg, ankle, pitch, guess=guesses.get(name_))
            angles.update(leg_angles)
        swing = math.sin(2 * math.pi * t)
        up_body = upper(spine=lean, chest=lean * 0.3, head=-lean * 0.8, twist=-6 * swing * arm / 30,
                        larm=(-arm * swing, 0, -8), lelbow=-20 - arm * 0.6,
                        rarm=(arm * swing, 0, 8), relbow=-20 - arm * 0.6)
        if dribble:
            bounce = math.sin(4 * math.pi * t)
            up_body[B["rupperarm"]] = (-30 - 12 * bounce, 0, 12)
            up_body[B["rforearm"]] = (-35 + 20 * bounce, 0, 0)
            up_body[B["rhand"]] = (-10 + 20 * bounce, 0, 0)
        angles.update(up_body)
        root_y = -drop + bob * math.cos(4 * math.pi * t) * (1 if stance >= 0.5 else -1)
        if side:
            clip.pose(f, angles, (travel * side, root_y, 0))
        else:
            clip.pose(f, angles, (0, root_y, travel))
    # The marks of each foot: down at the first frame of its stance, up at the first after it.
    for name_, phase0 in (("l", 0.0), ("r", 0.5)):
        on = [((f / frames + phase0) % 1.0) < stance for f in range(frames)]
        down = next(f for f in range(frames) if on[f] and not on[f - 1])
        up = next(f for f in range(frames) if not on[f] and on[f - 1])
        clip.mark(down, name_ + "down")
        clip.mark(up, name_ + "up")
    return clip


# ---------------------------------------------------------------------------------------------
# Poses and moves, keyed every few frames.

STAND = lambda **kw: {**stand_legs(), **upper(**kw)}


def stance_pose(drop=28, arms_up=True, **kw):
    legs = stand_legs(drop=drop, spread=10, lz=4, rz=-4)
    arms = dict(spine=14, chest=6, head=-14, larm=(-20, 0, -30), lelbow=-60, rarm=(-20, 0, 30),
                relbow=-60) if arms_up else {}
    arms.update(kw)
    return {**legs, **upper(**arms)}


def still(number, name, pose, frames=60, breathe=2.0, root_drop=0.0):
    clip = Clip(number, name, frames)
    clip.mark(0, "loop")
    for f in (0, frames // 2, frames - 1):
        p = dict(pose)
        b = breathe if f == frames // 2 else 0.0
        chest = p[B["chest"]]
        p[B["chest"]] = (chest[0] - b, chest[1], chest[2])
        clip.pose(f, p, (0, -root_drop, 0))
    return clip


def moves(number, name, frames, keys, marks=(), rate=30, loop=False):
    """keys: (frame, pose, root) in order."""
    clip = Clip(number, name, frames, rate)
    if loop:
        clip.mark(0, "loop")
    for frame, pose, root in keys:
        clip.pose(frame, pose, root)
    for frame, mark in marks:
        clip.mark(frame, mark)
    return clip


def jump(drop, height, **arms):
    return stand_legs(drop=drop), (0, height, 0)


def shot_clip(number, name, release_arm, rise=70, frames=40, release=22, drift=0.0, one_hand=True,
              lean=0, turn=0):
    crouch = {**stand_legs(drop=40, spread=6), **upper(spine=18, chest=4, head=-16, larm=(-40, 0, -20),
                                                         lelbow=-80, rarm=(-40, 0, 20), relbow=-80)}
    load = {**stand_legs(drop=22, spread=6), **upper(spine=4, head=-6, larm=(-120, 0, -20), lelbow=-70,
                                                       rarm=(-130, 0, 15), relbow=-95, rhand=-30)}
    air = {**stand_legs(drop=0, lpitch=30, rpitch=30), **release_arm}
    land = {**stand_legs(drop=30, spread=8), **upper(spine=12, head=-10)}
    keys = [(0, STAND(), (0, 0, 0)), (8, crouch, (0, -40, drift * 0.1)), (14, load, (0, -10, drift * 0.3)),
            (release, air, (0, rise, drift * 0.6)), (release + 8, air, (0, rise * 0.6, drift * 0.8)),
            (frames - 8, land, (0, -30, drift)), (frames - 1, STAND(), (0, 0, drift))]
    clip = moves(number, name, frames, keys, marks=[(release, "release")])
    if turn:
        clip.turn[0], clip.turn[frames - 1] = 0, turn
    return clip


def arm_reach(up=True, side=1, elbow=-10):
    return (-170 if up else -90, 0, 12 * side)


# ---------------------------------------------------------------------------------------------
# Faces: where the face points lie from their rest, in units of the head.

FACE_POINTS = ["jaw", "leye", "reye", "lbrowin", "lbrowout", "rbrowin", "rbrowout", "lmouth",
               "rmouth", "upperlip", "lowerlip", "lcheek", "rcheek", "nose"]
FACE_INDEX = {name: i for i, name in enumerate(FACE_POINTS)}
FACE_INDEX.update({"llid": 46, "rlid": 47})

SHAPES = {
    "rest": {},
    "smile": {"lmouth": (-0.6, 1.0, 0.2), "rmouth": (0.6, 1.0, 0.2), "lcheek": (0, 0.5, 0.2),
              "rcheek": (0, 0.5, 0.2)},
    "grin": {"lmouth": (-0.9, 1.3, 0.3), "rmouth": (0.9, 1.3, 0.3), "lowerlip": (0, -0.8, 0),
             "jaw": (0, -0.6, 0), "lcheek": (0, 0.7, 0.3), "rcheek": (0, 0.7, 0.3)},
    "roar": {"jaw": (0, -3.2, 0.4), "lowerlip": (0, -2.6, 0.3), "upperlip": (0, 0.6, 0),
             "lmouth": (-0.7, -0.6, 0), "rmouth": (0.7, -0.6, 0), "lbrowin": (0.2, -0.6, 0),
             "rbrowin": (-0.2, -0.6, 0)},
    "frown": {"lmouth": (0.2, -0.9, 0), "rmouth": (-0.2, -0.9, 0), "lbrowin": (0.3, -0.5, 0),
              "rbrowin": (-0.3, -0.5, 0), "lowerlip": (0, 0.3, 0.2)},
    "grimace": {"lmouth": (-0.9, -0.3, 0), "rmouth": (0.9, -0.3, 0), "lowerlip": (0, -0.7, 0),
                "upperlip": (0, 0.4, 0), "lbrowin": (0.3, -0.6, 0), "rbrowin": (-0.3, -0.6, 0),
                "leye": (0, -0.3, 0), "reye": (0, -0.3, 0)},
    "focus": {"lbrowin": (0.2, -0.4, 0), "rbrowin": (-0.2, -0.4, 0), "upperlip": (0, -0.2, 0),
              "lowerlip": (0, 0.2, 0)},
    "surprise": {"lbrowin": (0, 0.9, 0), "lbrowout": (0, 0.8, 0), "rbrowin": (0, 0.9, 0),
                 "rbrowout": (0, 0.8, 0), "jaw": (0, -1.6, 0), "lowerlip": (0, -1.2, 0)},
    "angry": {"lbrowin": (0.4, -0.9, 0.1), "rbrowin": (-0.4, -0.9, 0.1), "jaw": (0, -1.4, 0),
              "lowerlip": (0, -1.2, 0), "upperlip": (0, 0.5, 0), "lmouth": (-0.4, -0.4, 0),
              "rmouth": (0.4, -0.4, 0), "nose": (0, 0.2, 0)},
    "sad": {"lbrowin": (0, 0.5, 0), "rbrowin": (0, 0.5, 0), "lbrowout": (0, -0.3, 0),
            "rbrowout": (0, -0.3, 0), "lmouth": (0.1, -0.8, 0), "rmouth": (-0.1, -0.8, 0)},
    "smirk": {"rmouth": (0.6, 0.9, 0.2), "lmouth": (0, -0.1, 0), "rcheek": (0, 0.4, 0.1),
              "lbrowout": (0, 0.3, 0)},
    "tired": {"jaw": (0, -1.0, 0), "lowerlip": (0, -0.8, 0), "lbrowout": (0, -0.4, 0),
              "rbrowout": (0, -0.4, 0), "leye": (0, -0.2, 0), "reye": (0, -0.2, 0)},
    "talk": {"jaw": (0, -1.0, 0), "lowerlip": (0, -0.9, 0)},
    "ooh": {"jaw": (0, -1.2, 0), "lmouth": (0.4, 0, 0.3), "rmouth": (-0.4, 0, 0.3),
            "lowerlip": (0, -0.8, 0.3), "upperlip": (0, 0.2, 0.3)},
}


def face_clip(number, name, frames, keys):
    """keys: (frame, shape name, amount)."""
    lines = [f"face {number} {name} {frames}"]
    used = sorted({p for _, shape, _ in keys for p in SHAPES[shape]}, key=lambda p: FACE_INDEX[p])
    for frame, shape, amount in keys:
        for point in used:
            d = SHAPES[shape].get(point, (0, 0, 0))
            lines.append(f"key {frame} {point} {d[0] * amount:.2f} {d[1] * amount:.2f} {d[2] * amount:.2f}")
    return "\n".join(lines)


def expression(number, name, shape, frames=36, amount=1.0):
    return face_clip(number, name, frames, [(0, "rest", 0), (6, shape, amount),
                                            (frames - 8, shape, amount * 0.9), (frames - 1, "rest", 0)])


# The rows of FACE_PlayExpression lead to clips 30-50, in the order of the game's table.
EXPRESSIONS = [("made", "smile"), ("slam", "roar"), ("missed", "grimace"), ("badmiss", "frown"),
               ("release", "focus"), ("steal", "grin"), ("fouled", "grimace"), ("protest", "angry"),
               ("outrage", "angry"), ("freethrow", "focus"), ("disappointed", "sad"),
               ("pleased", "smile"), ("worried", "sad"), ("smirk", "smirk"), ("nod", "smile"),
               ("surprised", "surprise"), ("weary", "tired"), ("beaming", "grin"),
               ("dejected", "sad"), ("fierce", "roar"), ("annoyed", "frown")]


def faces():
    out = ["# Written by tools/clips/author.py: change the faces there and run it again."]
    out += [f"point {name} {index}" for name, index in sorted(FACE_INDEX.items(), key=lambda i: i[1])]
    clips = {0: face_clip(0, "rest", 1, [(0, "rest", 0)])}
    # 1-29: the face between moments: a word or two, a look, a breath.
    moods = ["talk", "smile", "focus", "smirk", "ooh", "tired", "frown", "talk", "smile", "focus"]
    for n in range(1, 30):
        mood = moods[n % len(moods)]
        amount = 0.4 + 0.05 * (n % 7)
        frames = 30 + 6 * (n % 5)
        if mood in ("talk", "ooh"):
            keys = [(0, "rest", 0), (frames // 4, mood, amount), (frames // 2, "rest", 0),
                    (3 * frames // 4, mood, amount * 0.7), (frames - 1, "rest", 0)]
        else:
            keys = [(0, "rest", 0), (frames // 3, mood, amount), (frames - 1, "rest", 0)]
        clips[n] = face_clip(n, f"{mood}{n}", frames, keys)
    for i, (name, shape) in enumerate(EXPRESSIONS):
        clips[30 + i] = expression(30 + i, name, shape)
    # 51-65: the front end's faces for the poses; 66 its still face; 67 and 68 its idles.
    fe = ["smile", "grin", "focus", "smirk", "surprise", "roar", "grin", "smile", "focus", "smirk",
          "angry", "grin", "sad", "smile", "focus"]
    for i, shape in enumerate(fe):
        clips[51 + i] = expression(51 + i, f"pose{shape}", shape, frames=48, amount=0.8)
    clips[18] = expression(18, "showgrin", "grin", frames=48)
    clips[23] = expression(23, "showsmile", "smile", frames=48)
    clips[26] = expression(26, "showsmirk", "smirk", frames=48)
    clips[28] = expression(28, "showroar", "roar", frames=48)
    clips[56] = expression(56, "showfocus", "focus", frames=48)
    clips[66] = face_clip(66, "frontend", 32, [(f, "smile", 0.1 * f / 31) for f in (0, 31)])
    clips[67] = face_clip(67, "frontendidle", 60, [(0, "rest", 0), (20, "smile", 0.3),
                                                   (40, "talk", 0.3), (59, "rest", 0)])
    clips[68] = face_clip(68, "frontendlook", 60, [(0, "rest", 0), (30, "smirk", 0.4), (59, "rest", 0)])
    for n in range(69):
        out.append(clips[n])
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------------------------
# The clips of a match beside the gaits, and the front end's figures.

def hold(number, name, pose, frames=60, root=(0, 0, 0)):
    clip = Clip(number, name, frames)
    clip.mark(0, "loop")
    breath = dict(pose)
    c = breath[B["chest"]]
    breath[B["chest"]] = (c[0] - 2, c[1], c[2])
    for f, p in ((0, pose), (frames // 2, breath), (frames - 1, pose)):
        clip.pose(f, p, root)
    return clip


def sequence(number, name, frames, steps, marks=(), loop=False, turn=None, rate=30):
    """steps: (frame, legs, upper, root)."""
    clip = Clip(number, name, frames, rate)
    if loop:
        clip.mark(0, "loop")
    for frame, legs, up, root in steps:
        clip.pose(frame, {**legs, **up}, root)
    for frame, mark in marks:
        clip.mark(frame, mark)
    if turn is not None:
        clip.turn[0], clip.turn[frames - 1] = 0, turn
    return clip


LEGS = stand_legs()
READY_LEGS = stand_legs(drop=28, spread=10, lz=4, rz=-4)
ARMS_DOWN = upper()
READY_ARMS = upper(spine=14, chest=6, head=-14, larm=(-20, 0, -30), lelbow=-60, rarm=(-20, 0, 30),
                   relbow=-60)
BALL_ARMS = upper(spine=8, head=-8, larm=(-35, 0, -10), lelbow=-75, rarm=(-35, 0, 10), relbow=-75)
HIGH_ARMS = upper(head=-20, larm=(-165, 0, -10), lelbow=-10, rarm=(-165, 0, 10), relbow=-10)
READY = (0, -28, 0)


def match_clips():
    c = []
    c.append(hold(109, "stand", {**LEGS, **ARMS_DOWN}))
    c.append(hold(500, "presented", {**LEGS, **upper(larm=(-10, 0, -14), lelbow=-20, rarm=(-10, 0, 14),
                                                       relbow=-20, head=-4)}))
    idles = [("shift", dict(spine=2), 0), ("look", dict(head=-6, twist=20), 0),
             ("stretch", dict(larm=(-160, 0, -20), lelbow=-30, rarm=(-160, 0, 20), relbow=-30), 0),
             ("hands", dict(spine=30, chest=10, head=-25, larm=(-40, 0, -10), lelbow=-30,
                            rarm=(-40, 0, 10), relbow=-30), 40)]
    for g in range(4):
        for i, (name, arms, drop) in enumerate(idles):
            n = 501 + g * 4 + i
            frames = 50 + 10 * g
            var = dict(arms)
            var["twist"] = var.get("twist", 0) + (g - 1.5) * 6
            pose = {**stand_legs(drop=drop or 4 * g, spread=4 * g), **upper(**var)}
            c.append(sequence(n, f"idle{name}{g}", frames,
                              [(0, LEGS, ARMS_DOWN, (0, 0, 0)), (frames // 2, pose, {}, (0, -(drop or 4 * g), 0)),
                               (frames - 1, LEGS, ARMS_DOWN, (0, 0, 0))]))
    c.append(hold(520, "stance", {**READY_LEGS, **READY_ARMS}, root=READY))
    c.append(sequence(525, "startrun", 16, [(0, LEGS, ARMS_DOWN, (0, 0, 0)),
                                           (8, stand_legs(drop=30, lz=30, rz=-40), upper(spine=20, larm=(30, 0, -8), rarm=(-40, 0, 8), lelbow=-60, relbow=-60), (0, -30, 40)),
                                           (15, stand_legs(drop=26, lz=-20, rz=40, lift=(30, 0)), upper(spine=14, larm=(-40, 0, -8), rarm=(30, 0, 8), lelbow=-60, relbow=-60), (0, -26, 120))]))
    c.append(sequence(526, "stoprun", 16, [(0, stand_legs(drop=26, lz=40, rz=-30), upper(spine=10, lelbow=-60, relbow=-60), (0, -26, 0)),
                                          (8, stand_legs(drop=40, lz=30, rz=-10), upper(spine=-4, lelbow=-40, relbow=-40), (0, -40, 40)),
                                          (15, LEGS, ARMS_DOWN, (0, 0, 50))]))
    for n, name, turn in ((527, "turnleft", 90), (528, "turnright", -90)):
        step = stand_legs(drop=20, lift=(24, 0) if turn > 0 else (0, 24))
        c.append(sequence(n, name, 20, [(0, READY_LEGS, READY_ARMS, READY), (10, step, READY_ARMS, (0, -20, 0)),
                                        (19, READY_LEGS, READY_ARMS, READY)], turn=turn))
    # Dribbles on the spot: the right hand pushes the ball down and meets it again.
    def dribble(n, name, frames, hand_side=1, cross=False, behind=False, spin=False):
        steps = []
        for f in range(0, frames, 2):
            t = f / frames
            b = math.sin(2 * math.pi * t * (1 if (cross or behind or spin) else 2))
            arm = (-35 - 15 * b, 0, 14)
            up = upper(spine=20, chest=6, head=-18, larm=(-40, 0, -30), lelbow=-70,
                       rarm=arm, relbow=-40 + 25 * b, rhand=-10 + 25 * b)
            if cross:
                sw = math.sin(math.pi * t)
                up.update(upper(spine=22, head=-18, twist=-20 * sw, rarm=(-35, 30 * sw, 14 - 40 * sw),
                                relbow=-40, larm=(-35, -30 * (1 - sw), -14 + 40 * (1 - sw)), lelbow=-40))
            if behind:
                sw = math.sin(math.pi * t)
                up.update(upper(spine=18, head=-16, rarm=(40 * sw, 0, 14 + 20 * sw), relbow=-60 * sw,
                                larm=(-30, 0, -20), lelbow=-60))
            legs = READY_LEGS
            steps.append((f, legs, up, READY))
        clip = sequence(n, name, frames + 1 if not (cross or behind or spin) else frames,
                        steps + ([(frames, READY_LEGS, steps[0][2], READY)] if not (cross or behind or spin) else []),
                        marks=[(frames // 4, "bounce")] + ([(3 * frames // 4, "bounce")] if not (cross or behind or spin) else []),
                        loop=not (cross or behind or spin), turn=(-180 if spin else None))
        return clip
    c.append(dribble(540, "dribble", 24))
    c.append(dribble(543, "crossover", 20, cross=True))
    c.append(dribble(544, "behindback", 22, behind=True))
    c.append(dribble(545, "spinmove", 24, spin=True))
    c.append(hold(546, "triplethreat", {**READY_LEGS, **upper(spine=20, head=-18, larm=(-25, 0, -5), lelbow=-80, rarm=(-20, 0, 25), relbow=-85)}, root=READY))
    # Passes.
    def pass_clip(n, name, start, end, release, frames=24, drop=20):
        return sequence(n, name, frames, [(0, READY_LEGS, start, READY),
                                          (release, stand_legs(drop=drop, lz=24, rz=-10), end, (0, -drop, 16)),
                                          (frames - 1, READY_LEGS, READY_ARMS, (0, -28, 16))],
                        marks=[(release, "release")])
    chest_in = upper(spine=10, head=-10, larm=(-40, 0, -10), lelbow=-100, rarm=(-40, 0, 10), relbow=-100)
    c.append(pass_clip(550, "chestpass", chest_in, upper(spine=16, head=-14, larm=(-90, 0, -8), lelbow=-5, rarm=(-90, 0, 8), relbow=-5), 10))
    c.append(pass_clip(551, "bouncepass", chest_in, upper(spine=26, head=-20, larm=(-55, 0, -8), lelbow=-5, rarm=(-55, 0, 8), relbow=-5), 11, drop=34))
    c.append(pass_clip(552, "overheadpass", upper(spine=-6, head=-10, larm=(-170, 0, -10), lelbow=-80, rarm=(-170, 0, 10), relbow=-80),
                       upper(spine=14, head=-12, larm=(-120, 0, -8), lelbow=-5, rarm=(-120, 0, 8), relbow=-5), 12))
    c.append(pass_clip(553, "lobpass", chest_in, upper(spine=4, head=-24, larm=(-140, 0, -8), lelbow=-10, rarm=(-140, 0, 8), relbow=-10), 12))
    catch = sequence(554, "catch", 16, [(0, LEGS, upper(larm=(-70, 0, -14), lelbow=-20, rarm=(-70, 0, 14), relbow=-20), {}),
                                        (6, LEGS, upper(larm=(-50, 0, -10), lelbow=-90, rarm=(-50, 0, 10), relbow=-90), {}),
                                        (15, LEGS, upper(larm=(-35, 0, -10), lelbow=-75, rarm=(-35, 0, 10), relbow=-75), {})],
                     marks=[(0, "arms"), (6, "catch")])
    c.append(catch)
    c.append(sequence(555, "catchhigh", 24, [(0, READY_LEGS, READY_ARMS, READY), (10, stand_legs(drop=0, lpitch=30, rpitch=30), HIGH_ARMS, (0, 50, 0)),
                                            (23, READY_LEGS, BALL_ARMS, READY)], marks=[(10, "catch")]))
    # Shots.
    shoot = upper(spine=-2, head=-14, larm=(-150, 0, -25), lelbow=-30, rarm=(-170, 0, 8), relbow=-5, rhand=30)
    c.append(shot_clip(560, "jumpshot", shoot, rise=80))
    def layup(n, name, side):
        lift = (60, 0) if side > 0 else (0, 60)
        arm = upper(spine=-4, head=-20, rarm=(-170, 0, 8), relbow=-5, larm=(-60, 0, -14), lelbow=-40) if side > 0 else \
            upper(spine=-4, head=-20, larm=(-170, 0, -8), lelbow=-5, rarm=(-60, 0, 14), relbow=-40)
        return sequence(n, name, 36, [(0, stand_legs(drop=20, lz=30, rz=-30), BALL_ARMS, (0, -20, 0)),
                                      (8, stand_legs(drop=36, lz=10, rz=-10), BALL_ARMS, (0, -36, 40)),
                                      (18, stand_legs(drop=-10, lz=40 if side > 0 else 0, rz=0 if side > 0 else 40, lift=lift, lpitch=30, rpitch=30), arm, (0, 110, 110)),
                                      (28, stand_legs(drop=0, lpitch=20, rpitch=20), upper(spine=6, head=-10), (0, 40, 150)),
                                      (35, stand_legs(drop=30, spread=8), upper(spine=10), (0, -30, 170))],
                        marks=[(18, "release")])
    c.append(layup(561, "layupright", 1))
    c.append(layup(562, "layupleft", -1))
    # The dunks share the take-off and the landing; each has its own way of carrying the ball up
    # and throwing it down: arms at frames 14, 18 and 21 of the rise, then the slam at contact, 24.
    # The windmill's arm turns a whole circle forward, so its angles run on past a turn.
    def dunk_arms(r, l, spine=-6, head=-20, twist=0):
        return upper(spine=spine, head=head, twist=twist, rarm=r[0], relbow=r[1], larm=l[0], lelbow=l[1])
    off_arm = ((-90, 0, -30), -20)
    dunks = [
        ("dunkonehand", [dunk_arms(((-110, 0, 10), -40), off_arm), dunk_arms(((-160, 0, 8), -30), off_arm),
                         dunk_arms(((-178, 0, 6), -10), off_arm)], dunk_arms(((-145, 0, 6), -5), ((-70, 0, -24), -20), spine=2)),
        ("dunktwohand", [dunk_arms(((-120, 0, 10), -60), ((-120, 0, -10), -60)),
                         dunk_arms(((-170, 0, 10), -70), ((-170, 0, -10), -70), spine=-10),
                         dunk_arms(((-195, 0, 8), -80), ((-195, 0, -8), -80), spine=-14)],
         dunk_arms(((-150, 0, 8), -5), ((-150, 0, -8), -5), spine=6)),
        ("tomahawk", [dunk_arms(((-140, 0, 10), -90), off_arm), dunk_arms(((-195, 0, 8), -110), off_arm, spine=-14),
                      dunk_arms(((-215, 0, 6), -120), off_arm, spine=-20, head=-26)],
         dunk_arms(((-135, 0, 6), -5), ((-70, 0, -24), -20), spine=10)),
        ("reverse", [dunk_arms(((-120, 0, 10), -60), ((-120, 0, -10), -60), twist=40),
                     dunk_arms(((-170, 0, 10), -40), ((-170, 0, -10), -40), twist=80, head=-10),
                     dunk_arms(((-200, 0, 8), -20), ((-200, 0, -8), -20), spine=-16, twist=100, head=0)],
         dunk_arms(((-190, 0, 8), -5), ((-190, 0, -8), -5), spine=-20, twist=100, head=4)),
        ("windmill", [dunk_arms(((-20, 0, 14), -5), off_arm), dunk_arms(((90, 0, 24), -5), off_arm, spine=-2),
                      dunk_arms(((170, 0, 16), -10), off_arm, spine=-10)],
         dunk_arms(((215, 0, 6), -5), ((-70, 0, -24), -20), spine=6)),
    ]
    rise = [stand_legs(drop=-10, lpitch=30, rpitch=30, lift=(30, 15)), stand_legs(drop=-18, lpitch=34, rpitch=34, lift=(38, 18)),
            stand_legs(drop=-20, lpitch=35, rpitch=35, lift=(40, 20))]
    rise_root = [(0, 110, 80), (0, 155, 100), (0, 172, 114)]
    for i, (name, arms, slam) in enumerate(dunks):
        n = 563 + i
        swing = 360 if name == "windmill" else 0  # the windmill's arm has come round once
        after = upper(spine=8, head=-6, larm=(-60, 0, -14), rarm=(-60 + swing, 0, 14))
        down = upper(spine=14, head=-10, rarm=(swing, 0, 8))
        steps = [(0, stand_legs(drop=24, lz=20, rz=-20), BALL_ARMS, (0, -24, 0)),
                 (10, stand_legs(drop=44), BALL_ARMS, (0, -44, 40))]
        steps += [(f, legs, up, root) for f, legs, up, root in zip((14, 18, 21), rise, arms, rise_root)]
        steps += [(24, stand_legs(drop=-20, lpitch=30, rpitch=30), slam, (0, 178, 126)),
                  (34, stand_legs(drop=0, lpitch=20, rpitch=20), after, (0, 60, 140)),
                  (43, stand_legs(drop=34, spread=10), down, (0, -34, 150))]
        c.append(sequence(n, name, 44, steps, marks=[(24, "contact"), (24, "release")]))
    c.append(sequence(568, "hookshot", 36, [(0, READY_LEGS, BALL_ARMS, READY),
                                           (10, stand_legs(drop=30, lift=(40, 0)), upper(spine=10, twist=-30, rarm=(-60, 0, 60), relbow=-60, larm=(-60, 0, -60), lelbow=-10), (0, -10, 0)),
                                           (20, stand_legs(drop=-10, lpitch=30, lift=(60, 0)), upper(spine=-4, head=-10, twist=-40, rarm=(-20, 0, 160), relbow=-10, larm=(-40, 0, -60), lelbow=-10), (0, 60, 10)),
                                           (35, READY_LEGS, READY_ARMS, READY)], marks=[(20, "release")]))
    ft = upper(spine=-2, head=-12, larm=(-140, 0, -25), lelbow=-40, rarm=(-165, 0, 8), relbow=-10, rhand=40)
    c.append(sequence(569, "freethrow", 48, [(0, LEGS, BALL_ARMS, (0, 0, 0)), (16, stand_legs(drop=34), upper(spine=12, head=-14, larm=(-35, 0, -10), lelbow=-75, rarm=(-35, 0, 10), relbow=-85), (0, -34, 0)),
                                            (26, stand_legs(drop=0, lpitch=14, rpitch=14), ft, (0, 8, 0)), (47, LEGS, upper(rarm=(-120, 0, 8), relbow=-5, rhand=40), (0, 0, 0))],
                              marks=[(26, "release")]))
    c.append(sequence(570, "tipin", 30, [(0, READY_LEGS, READY_ARMS, READY), (12, stand_legs(drop=0, lpitch=30, rpitch=30), upper(head=-25, rarm=(-178, 0, 4), relbow=-5, larm=(-150, 0, -10), lelbow=-10), (0, 120, 0)),
                                        (29, READY_LEGS, READY_ARMS, READY)], marks=[(12, "contact")]))
    # Defence and the boards.
    c.append(sequence(580, "block", 36, [(0, READY_LEGS, READY_ARMS, READY), (8, stand_legs(drop=44), READY_ARMS, (0, -44, 0)),
                                        (18, stand_legs(drop=0, lpitch=30, rpitch=30), upper(spine=-4, head=-25, rarm=(-178, 0, 6), relbow=-3, larm=(-150, 0, -20), lelbow=-20), (0, 130, 10)),
                                        (35, READY_LEGS, READY_ARMS, READY)], marks=[(18, "contact")]))
    c.append(sequence(581, "steal", 24, [(0, READY_LEGS, READY_ARMS, READY), (9, stand_legs(drop=40, lz=40, rz=-20), upper(spine=40, head=-30, rarm=(-70, 0, -10), relbow=-5, larm=(10, 0, -30), lelbow=-30), (0, -40, 30)),
                                        (23, READY_LEGS, READY_ARMS, (0, -28, 30))], marks=[(9, "contact")]))
    c.append(sequence(582, "rebound", 40, [(0, READY_LEGS, upper(spine=10, head=-20, larm=(-90, 0, -30), lelbow=-40, rarm=(-90, 0, 30), relbow=-40), READY),
                                          (10, stand_legs(drop=44), upper(spine=14, head=-25, larm=(-110, 0, -30), lelbow=-30, rarm=(-110, 0, 30), relbow=-30), (0, -44, 0)),
                                          (20, stand_legs(drop=0, lpitch=30, rpitch=30, lift=(20, 10)), HIGH_ARMS, (0, 140, 0)),
                                          (32, stand_legs(drop=40, spread=14), BALL_ARMS, (0, -40, 0)), (39, READY_LEGS, BALL_ARMS, READY)],
                              marks=[(20, "catch")]))
    c.append(hold(583, "boxout", {**stand_legs(drop=40, spread=20), **upper(spine=22, head=-10, larm=(-10, 0, -70), lelbow=-70, rarm=(-10, 0, 70), relbow=-70)}, root=(0, -40, 0)))
    c.append(hold(584, "screen", {**stand_legs(drop=16, spread=16), **upper(spine=4, larm=(-20, 30, -5), lelbow=-90, rarm=(-20, -30, 5), relbow=-90)}, root=(0, -16, 0)))
    c.append(sequence(585, "contest", 30, [(0, READY_LEGS, READY_ARMS, READY), (12, stand_legs(drop=10, lpitch=20, rpitch=20), upper(head=-20, rarm=(-175, 0, 6), relbow=-5, larm=(-40, 0, -20), lelbow=-40), (0, 40, 0)),
                                          (29, READY_LEGS, READY_ARMS, READY)]))
    # Falls and feelings.
    down = {**stand_legs(drop=190, lz=60, rz=40), **upper(spine=-50, head=20, larm=(40, 0, -40), lelbow=-10, rarm=(40, 0, 40), relbow=-10)}
    c.append(sequence(590, "fall", 30, [(0, READY_LEGS, READY_ARMS, READY), (10, stand_legs(drop=80, lz=30), upper(spine=-30, larm=(-60, 0, -50), rarm=(-60, 0, 50)), (0, -80, -30)),
                                       (22, down, {}, (0, -185, -60)), (29, down, {}, (0, -185, -60))], marks=[(22, "contact")]))
    c.append(sequence(591, "getup", 40, [(0, down, {}, (0, -185, 0)), (14, stand_legs(drop=120, lz=40, rz=-40), upper(spine=40, larm=(-20, 0, -20), rarm=(-20, 0, 20)), (0, -120, 30)),
                                        (28, stand_legs(drop=40), upper(spine=16), (0, -40, 50)), (39, LEGS, ARMS_DOWN, (0, 0, 60))]))
    pump = upper(head=-10, rarm=(-60, 0, 30), relbow=-130, larm=(-10, 0, -14), lelbow=-20)
    c.append(sequence(592, "fistpump", 36, [(0, LEGS, ARMS_DOWN, {}), (8, stand_legs(drop=20), pump, (0, -20, 0)),
                                           (14, stand_legs(drop=30), upper(spine=20, head=-6, rarm=(-30, 0, 30), relbow=-140), (0, -30, 0)),
                                           (22, stand_legs(drop=20), pump, (0, -20, 0)), (35, LEGS, ARMS_DOWN, (0, 0, 0))]))
    c.append(sequence(593, "jumpforjoy", 36, [(0, LEGS, ARMS_DOWN, {}), (8, stand_legs(drop=40), upper(spine=10), (0, -40, 0)),
                                             (16, stand_legs(drop=0, lpitch=35, rpitch=35, lift=(30, 30)), HIGH_ARMS, (0, 90, 0)),
                                             (26, stand_legs(drop=30), upper(larm=(-120, 0, -30), rarm=(-120, 0, 30)), (0, -30, 0)), (35, LEGS, ARMS_DOWN, (0, 0, 0))]))
    sag = {**stand_legs(drop=8), **upper(spine=28, chest=14, neck=20, head=20, larm=(4, 0, -6), lelbow=-5, rarm=(4, 0, 6), relbow=-5)}
    c.append(sequence(594, "dejected", 60, [(0, LEGS, ARMS_DOWN, {}), (20, sag, {}, (0, -8, 0)), (59, sag, {}, (0, -8, 0))]))
    c.append(sequence(595, "highfive", 30, [(0, LEGS, ARMS_DOWN, {}), (10, stand_legs(drop=10, lz=30), upper(head=-20, rarm=(-165, 0, -10), relbow=-10), (0, -10, 10)),
                                           (14, stand_legs(drop=0, lpitch=20, rpitch=20), upper(head=-24, rarm=(-175, 0, -14), relbow=-5), (0, 30, 20)),
                                           (29, LEGS, ARMS_DOWN, (0, 0, 20))], marks=[(14, "contact")]))
    # The referee's signals.
    ref = [(666, "refthreetry", upper(rarm=(-170, 0, 14), relbow=-5, rhand=0, head=-4)),
           (667, "refthreegood", upper(head=-6, larm=(-178, 0, -6), lelbow=-3, rarm=(-178, 0, 6), relbow=-3)),
           (713, "reftwogood", upper(rarm=(-90, 0, 40), relbow=-10)),
           (714, "reffreethrows", upper(rarm=(-120, 0, 10), relbow=-5, head=-4)),
           (719, "refnobasket", upper(spine=6, larm=(-90, 0, 40), lelbow=-5, rarm=(-90, 0, -40), relbow=-5)),
           (738, "refinbound", upper(rarm=(0, 0, 92), relbow=-3, head=0, twist=-20)),
           (720, "reffoul", upper(head=-6, rarm=(-176, 0, 4), relbow=-8, larm=(-80, 0, -20), lelbow=-10)),
           (721, "reftimeout", upper(head=-4, larm=(-60, 0, -6), lelbow=-100, rarm=(-80, 0, 50), relbow=-75))]
    for n, name, sign in ref:
        steps = [(0, LEGS, ARMS_DOWN, {}), (10, LEGS, sign, {}), (40, LEGS, sign, {}), (59, LEGS, ARMS_DOWN, {})]
        if n == 719:  # waved across twice
            wide = upper(spine=6, larm=(-90, 0, -60), lelbow=-5, rarm=(-90, 0, 60), relbow=-5)
            steps = [(0, LEGS, ARMS_DOWN, {}), (10, LEGS, sign, {}), (20, LEGS, wide, {}), (30, LEGS, sign, {}),
                     (40, LEGS, wide, {}), (59, LEGS, ARMS_DOWN, {})]
        if n == 713:
            steps = [(0, LEGS, ARMS_DOWN, {}), (10, LEGS, upper(rarm=(-150, 0, 20), relbow=-5), {}),
                     (22, LEGS, sign, {}), (34, LEGS, upper(rarm=(-150, 0, 20), relbow=-5), {}), (46, LEGS, sign, {}),
                     (59, LEGS, ARMS_DOWN, {})]
        c.append(sequence(n, name, 60, steps))
    return c


# The front end's figures: poses held on a stage, the idles, and the moves of a player on show.
FE_POSES = [
    ("armsfolded", dict(larm=(-15, 55, -12), lelbow=-115, rarm=(-15, -55, 12), relbow=-115), {}),
    ("handsonhips", dict(larm=(-5, 0, -40), lelbow=-100, rarm=(-5, 0, 40), relbow=-100), dict(spread=10)),
    ("ballunderarm", dict(rarm=(-5, 0, 22), relbow=-50, larm=(0, 0, -8), lelbow=-15), {}),
    ("pointing", dict(rarm=(-92, 0, 10), relbow=-3, head=-4), dict(lz=10, rz=-10)),
    ("flexing", dict(larm=(-10, 0, -95), lelbow=-100, rarm=(-10, 0, 95), relbow=-100, head=-6), dict(spread=12)),
    ("ready", dict(spine=14, chest=6, head=-14, larm=(-20, 0, -30), lelbow=-60, rarm=(-20, 0, 30), relbow=-60), dict(drop=28, spread=10)),
    ("weightoneleg", dict(lean_side=6, larm=(0, 0, -10), rarm=(0, 0, 14), relbow=-20), dict(drop=6, lz=10, rz=-6)),
    ("lookingup", dict(head=-30, neck=-10, larm=(-10, 0, -10), rarm=(-10, 0, 10)), {}),
    ("ballonhip", dict(rarm=(-10, 0, 35), relbow=-80, larm=(0, 0, -8)), dict(spread=6)),
    ("shootingform", dict(head=-14, larm=(-140, 0, -25), lelbow=-40, rarm=(-165, 0, 8), relbow=-10, rhand=40), dict(drop=10)),
    ("spinningball", dict(head=-20, rarm=(-160, 0, 14), relbow=-40, larm=(-20, 0, -12), lelbow=-30), {}),
    ("crouched", dict(spine=30, chest=10, head=-25, larm=(-40, 0, -10), lelbow=-30, rarm=(-40, 0, 10), relbow=-30), dict(drop=50, spread=8)),
]


def fe_clips():
    c = {}
    showcase = {54: "clapping", 58: "fistpump", 60: "flexing", 61: "pointing", 94: "dribbling", 96: "spinningball",
                98: "turnin", 99: "flexing", 100: "pointing", 101: "waving"}
    for n in range(109):
        if 64 <= n < 88:  # idles, four to a group
            g, i = divmod(n - 64, 4)
            name, arms, legs = FE_POSES[(g * 2 + i) % len(FE_POSES)]
            pose = {**stand_legs(**legs), **upper(**arms)}
            shift = {**stand_legs(**{**legs, "drop": legs.get("drop", 0) + 6}), **upper(**{**arms, "twist": 10 - 5 * i})}
            frames = 48 + 8 * i
            c[n] = sequence(n, f"feidle{name}{g}", frames, [(0, pose, {}, (0, -legs.get("drop", 0), 0)),
                                                             (frames // 2, shift, {}, (0, -legs.get("drop", 0) - 6, 0)),
                                                             (frames - 1, pose, {}, (0, -legs.get("drop", 0), 0))])
            continue
        if n in showcase:
            kind = showcase[n]
            rest = {**LEGS, **ARMS_DOWN}
            if kind == "clapping":
                open_ = upper(larm=(-60, 0, -30), lelbow=-60, rarm=(-60, 0, 30), relbow=-60)
                shut = upper(larm=(-60, 0, 0), lelbow=-60, rarm=(-60, 0, 0), relbow=-60)
                c[n] = sequence(n, "feclapping", 48, [(0, LEGS, ARMS_DOWN, {}), (8, LEGS, open_, {}), (14, LEGS, shut, {}),
                                                       (20, LEGS, open_, {}), (26, LEGS, shut, {}), (32, LEGS, open_, {}),
                                                       (38, LEGS, shut, {}), (47, LEGS, ARMS_DOWN, {})])
            elif kind == "fistpump":
                c[n] = sequence(n, "fefistpump", 40, [(0, LEGS, ARMS_DOWN, {}), (10, stand_legs(drop=20), upper(head=-10, rarm=(-60, 0, 30), relbow=-130), (0, -20, 0)),
                                                       (18, stand_legs(drop=30), upper(spine=20, rarm=(-30, 0, 30), relbow=-140), (0, -30, 0)),
                                                       (39, LEGS, ARMS_DOWN, (0, 0, 0))])
            elif kind == "dribbling":
                c[n] = sequence(n, "fedribbling", 48, [(f, READY_LEGS, upper(spine=20, head=-18, larm=(-40, 0, -30), lelbow=-70,
                                                                              rarm=(-35 - 15 * math.sin(f / 12 * math.pi), 0, 14),
                                                                              relbow=-40 + 25 * math.sin(f / 12 * math.pi)), READY) for f in range(0, 48, 3)] +
                                [(47, READY_LEGS, READY_ARMS, READY)])
            elif kind == "turnin":
                c[n] = sequence(n, "feturnin", 40, [(0, LEGS, ARMS_DOWN, {}), (20, stand_legs(drop=10, lift=(20, 0)), upper(twist=20), (0, -10, 0)),
                                                     (39, LEGS, ARMS_DOWN, {})], turn=360 - 1)
            elif kind == "waving":
                up = upper(rarm=(-150, 0, 40), relbow=-40)
                c[n] = sequence(n, "fewaving", 48, [(0, LEGS, ARMS_DOWN, {}), (10, LEGS, up, {}), (18, LEGS, upper(rarm=(-150, 0, 20), relbow=-60), {}),
                                                     (26, LEGS, up, {}), (34, LEGS, upper(rarm=(-150, 0, 20), relbow=-60), {}), (47, LEGS, ARMS_DOWN, {})])
            else:
                name, arms, legs = next(p for p in FE_POSES if p[0] == kind)
                pose = {**stand_legs(**legs), **upper(**arms)}
                c[n] = sequence(n, f"fe{kind}", 48, [(0, LEGS, ARMS_DOWN, {}), (12, pose, {}, (0, -legs.get("drop", 0), 0)),
                                                      (36, pose, {}, (0, -legs.get("drop", 0), 0)), (47, LEGS, ARMS_DOWN, {})])
            continue
        if n in (9, 12):
            c[n] = hold(n, "festand" if n == 9 else "feshowcase", {**LEGS, **upper(larm=(-4, 0, -10), rarm=(-4, 0, 10), lelbow=-15, relbow=-15)})
            continue
        name, arms, legs = FE_POSES[n % len(FE_POSES)]
        arms = {**arms, "twist": arms.get("twist", 0) + ((n // len(FE_POSES)) % 5 - 2) * 6}
        c[n] = hold(n, f"fe{name}{n}", {**stand_legs(**legs), **upper(**arms)}, root=(0, -legs.get("drop", 0), 0))
    return [c[n] for n in range(109)]


def write_file(path, clips):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("# Written by tools/clips/author.py: change the motion there and run it again.\n")
        f.write(f"skeleton {SKELETON}\n\n")
        seen = set()
        for clip in clips:
            if clip.name in seen:
                clip.name += str(clip.number)
            seen.add(clip.name)
            f.write(clip.text() + "\n")


def locomotion():
    ground = []  # (number, name, speed units/s, frames, stance, lift, drop, bob, arm, lean)
    # A walk of about 3 mph, a jog of 8, a run of 12, a sprint of 17 (64 units a foot).
    ground.append(gait(521, "walk", 4.4 * 64, 28, 0.6, 18, 10, 3, 22, 3))
    ground.append(gait(522, "jog", 11.7 * 64, 22, 0.34, 30, 22, 6, 30, 8))
    ground.append(gait(523, "run", 17.6 * 64, 20, 0.28, 40, 26, 8, 40, 12))
    ground.append(gait(524, "sprint", 25.0 * 64, 18, 0.22, 52, 30, 10, 55, 18))
    ground.append(gait(529, "backpedal", -7.0 * 64, 20, 0.5, 22, 30, 4, 18, 12, back=True))
    ground.append(gait(530, "slideleft", 7.0 * 64, 18, 0.5, 14, 36, 3, 0, 14, side=-1))
    ground.append(gait(531, "slideright", 7.0 * 64, 18, 0.5, 14, 36, 3, 0, 14, side=1))
    ground.append(gait(541, "dribblewalk", 4.4 * 64, 28, 0.6, 18, 14, 3, 10, 8, dribble=True))
    ground.append(gait(542, "dribblerun", 15.0 * 64, 20, 0.3, 36, 26, 7, 20, 14, dribble=True))
    for clip in ground:
        if clip.number in (530, 531):
            for key in clip.keys.values():
                key.update({k: v for k, v in upper(spine=14, head=-12, larm=(-10, 0, -50), lelbow=-50,
                                                    rarm=(-10, 0, 50), relbow=-50).items()})
    return ground


def main():
    clips = locomotion()
    write_file(os.path.join(TOP, "data", "clips", "locomotion.txt"), clips)
    write_file(os.path.join(TOP, "data", "clips", "match.txt"), match_clips())
    write_file(os.path.join(TOP, "data", "clips", "frontend.txt"), fe_clips())
    os.makedirs(os.path.join(TOP, "data", "faces"), exist_ok=True)
    with open(os.path.join(TOP, "data", "faces", "faces.txt"), "w") as f:
        f.write(faces())


if __name__ == "__main__":
    sys.exit(main())
