# ZrPlayerHoverWindowTest: the squad's players on the club grounds answer the pointer, as a person meets them in a
# window of an X server of the test's own. A new career's grounds open with the camera over the training pitch (the
# starting view's settings of a copy of the world), the front row of players standing in their kits about the
# screen's centre. The figure nearest the centre found on the screen, the pointer rests on it: his hint shows beside
# the cursor (the tip bar's dark panel to the right of the pointer with a line of the hint style's light text ink in
# it) and the players the pointer would take glow in the grounds' selectable colour (green). The pointer moved away
# onto the grass, the hint is gone (long before its life ends) and nobody glows any more. Screenshots go into the
# build tree as PNG files.
# python3 ZrPlayerHoverWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The screen mapping and the colour helpers of the grounds' own window test.
ZrWindowTestSupport.install_script(globals(), "ZrClubGroundsWindowTest.py")

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The row the squad stands in: the training hot spot's centre and the squad manager's spacing (the first row lies
# one row spacing in front of the centre, towards the camera).
level = open(os.path.join(GAMEDATA, "Level", "Playground_Riverside", "Playground_Riverside.xml")).read()
spot = re.search(r'name="TrainingPitch_ExerciseHotSpot"[^>]*><translation value="([-0-9.]+) ([-0-9.]+)', level)
squad_code = open(os.path.join(SOURCE, "club", "squad", "ZrUserSquadManager.cpp")).read()
row_spacing = float(re.search(r"ROW_SPACING = ([0-9.]+)f", squad_code).group(1))
player_spacing = float(re.search(r"PLAYER_SPACING = ([0-9.]+)f", squad_code).group(1))
# The front row's fourth player (of eight about the centre) stands half a spacing left of the centre.
FRONT_PLAYER = (float(spot.group(1)) - player_spacing / 2, float(spot.group(2)) - row_spacing)
# The grounds' own configuration: the selectable glow's colour.
grounds_settings = open(os.path.join(GAMEDATA, "Settings", "Btv", "Application", "ClubGrounds.xml")).read()
GLOW = tuple(float(v) for v in re.search(r'ZR_HIGHLIGHT_EFFECT_TYPE_SELECTABLE_COLOUR" type="rgb">([^<]+)<',
                                         grounds_settings).group(1).split())
# Where the pointer rests away from everybody: low on the grass in front of the row, clear of the HUD.
REST = (SCREEN_W // 2, SCREEN_H - 150)


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def hint_box(rows, pointer):
    """The tip bar's panel beside the pointer: the bounding box of its fill (within the blend of its alpha) in the
    band to the right of the pointer, or None when fewer than a panel's worth of pixels show it."""
    px, py = pointer
    points = [(x, y) for y in range(max(0, py - 60), min(SCREEN_H, py + 90))
              for x in range(px, min(SCREEN_W, px + 420)) if near(rows[y][x], PANEL, 24)]
    if len(points) < 2000:
        return None
    return (min(p[0] for p in points), min(p[1] for p in points), max(p[0] for p in points),
            max(p[1] for p in points))


def ink_columns(rows, box):
    """The columns of the box holding the hint's light text ink."""
    left, top, right, bottom = box
    return [x for x in range(left, right + 1) if any(close(rows[y][x], TEXT, 60) for y in range(top, bottom + 1))]


def kit_like(colour):
    """A pixel of a player's figure rather than of the pitch: neither the grass's dark green nor a line's grey."""
    r, g, b = colour
    grass = g >= r and g >= b and max(colour) < 140
    line = max(colour) - min(colour) < 24
    return not grass and not line


def find_player(rows):
    """The figure nearest the screen's centre: the column within 200 px of it that holds the most figure pixels
    between the horizon and the lower third, and the middle of its figure pixels; None without one."""
    best = None
    for x in range(SCREEN_W // 2 - 200, SCREEN_W // 2 + 201, 2):
        ys = [y for y in range(SCREEN_H // 2 - 120, SCREEN_H // 2 + 140) if kit_like(rows[y][x])]
        if len(ys) < 40:
            continue
        key = (len(ys) // 20, -abs(x - SCREEN_W // 2))
        if best is None or key > best[0]:
            best = (key, x, ys)
    if best is None:
        return None
    ys = best[2]
    return best[1], (ys[0] + ys[-1]) // 2


def green_glow(colour):
    """A pixel lit by the selectable glow: green well above red and blue, as the glow's colour is."""
    r, g, b = colour
    return g > 120 and g > r * 1.3 and g > b * 1.5


def glowing(rows, pointer):
    """The glowing pixels of the figure around the pointer: glow-green within 40 px, above the grass's own green."""
    px, py = pointer
    return [(x, y) for y in range(max(0, py - 80), min(SCREEN_H, py + 80))
            for x in range(max(0, px - 40), min(SCREEN_W, px + 40)) if green_glow(rows[y][x])]


settings = {
    "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_X": ("float", "%g" % FRONT_PLAYER[0]),
    "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_Y": ("float", "%g" % FRONT_PLAYER[1]),
    "ZR_GAME_CAMERA_STARTING_Z_ROTATION": ("float", "0"),
    "ZR_GAME_CAMERA_STARTING_ZOOM_DISTANCE": ("float", "12"),
    # The hint stays while the pointer rests (it lives 2 s by default): under load a screenshot and its reading take
    # longer than that, and the test would look after it had gone.
    "ZR_GUI_CURSOR_HINT_TTL": ("float", "60"),
}
start_session(settings=settings)
PANEL = style_colours("Hint")["fill"]
TEXT = style_colours("Hint")["text"]

try:
    started = time.time()
    walk_to_grounds()
    xdo("mousemove", str(REST[0]), str(REST[1]))
    game_wait(3)
    rows = shot("grounds-over-the-squad")
    if hint_box(rows, REST) is not None:
        fail("a hint shows beside the pointer resting on the grass")
    grass_glow = len(glowing(rows, REST))
    print("the grounds show the training pitch after %.0f s (%d glow-green pixels about the resting pointer)" %
          (time.time() - started, grass_glow), flush=True)

    # The front row's player in front of the camera: his figure found on the screen, the pointer put on his middle.
    figure = find_player(rows)
    if figure is None:
        fail("no player's figure near the screen's centre (shot in %s)" % WORK)
    print("a player's figure stands at %s" % (figure,), flush=True)
    found = figure
    xdo("mousemove", str(found[0]), str(found[1]))
    # The hint shows within a few frames (the software renderer draws a frame in a fraction of a second).
    rows = wait_for("the hint beside the pointer on the player", lambda r: hint_box(r, found) is not None, 10,
                    "player-hovered")
    box = hint_box(rows, found)
    left, top, right, bottom = box
    if not found[0] <= left <= found[0] + 80:
        fail("the hint's panel %s does not start beside the pointer at %s" % (box, found))
    ink = ink_columns(rows, box)
    if not ink or ink[-1] - ink[0] < 30:
        fail("the hint's panel %s holds no line of text ink (%s)" % (box, ink[:3]))
    glow = glowing(rows, found)
    if len(glow) < 40 + grass_glow:
        fail("the hovered player does not glow in the selectable colour %s (%d glow-green pixels)" % (GLOW, len(glow)))
    print("the pointer on a player at %s shows his hint %s with ink %d px wide, and %d glowing pixels" %
          (found, box, ink[-1] - ink[0] + 1, len(glow)), flush=True)

    # Away onto the grass: the hint goes (long before its 60 s of life) and the figure no longer glows, once the
    # game has drawn the frames after the pointer left.
    xdo("mousemove", str(REST[0]), str(REST[1]))
    left_at = time.time()
    rows = wait_for("the hint gone after the pointer left the player",
                    lambda r: hint_box(r, found) is None and hint_box(r, REST) is None, 10, "player-left")
    # The glow goes with the hover's end, which a loaded machine may draw a frame or two after the hint's.
    if len(glowing(rows, found)) > grass_glow + 20:
        rows = wait_for("the player unlit after the pointer left him",
                        lambda r: len(glowing(r, found)) <= grass_glow + 20, 10, "player-unlit")
    print("%.0f s after the pointer left him the hint is gone and he no longer glows" % (time.time() - left_at),
          flush=True)

    end_session()
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
finally:
    kill_session()
