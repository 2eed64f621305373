# ZrMatchCommandsWindowTest: the user's match played in the 3D match engine in a window of an X server of the test's
# own (a career run with `--match-engine 3d`, whose first match day is the second day): once the match runs, the
# commands bar stands at the bottom centre of the window over the drawn pitch, each of its eight buttons showing its
# command's icon (the frame of the command strip the build painted), the charge bar full, the play/pause box checked;
# Space opens command mode (the box cleared, the buttons of the players' commands pressable) and Space again closes
# it (the box checked, the charge kept, since nothing was bound); by the keys alone the arrows bring the focus to the
# offside trap's button and Return runs that team command, which spends its charge; the window's quit request then
# ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrMatchCommandsWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import struct
import sys

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

# The eight slots' commands' icon settings by default (the offside trap, defend quickly, mark, tackle, run, pass,
# attack the goal, shoot).
SLOT_ICONS = [12, 23, 11, 27, 26, 25, 21, 14]
# The bar: the layout's movie at the bottom centre, at the layout height's scale, raised by 5 % of the window
# (ZR_MATCH_HUD_COMMANDS_SCALE 1, ZR_MATCH_HUD_COMMANDS_REL_POSITION_Y -0.05).
GFX = os.path.join(GAMEDATA, "Flash", "ZrGui2DMatchUserInterface.gfx")
CHARGE_FILL = (0xF4, 0xA2, 0x61)
# The play/pause box's check mark (the theme's) and the buttons' state colours (the movie's).
CHECK_MARK = (0x52, 0xB7, 0x88)
ENABLED, DISABLED = (0x2D, 0x6A, 0x4F), (0x3A, 0x41, 0x48)
# The ring the keys' focus draws ("FocusRing" of the theme).
FOCUS_RING = (0xF2, 0xC9, 0x4C)


def bar_nodes():
    """The movie's size and its nodes' boxes (x, y, w, h) in window pixels."""
    text = open(GFX, encoding="utf-8").read()
    movie = re.search(r'<movie width="(\d+)" height="(\d+)"', text)
    width, height = int(movie.group(1)), int(movie.group(2))
    scale = SCREEN_H / STAGE_H
    left = (SCREEN_W - width * scale) / 2
    top = SCREEN_H * (1 - 0.05) - height * scale
    boxes = {}
    for node in re.finditer(r'<node name="(\w+)"([^>]*)>', text):
        attributes = dict(re.findall(r'(\w+)="([^"]*)"', node.group(2)))
        x, y = float(attributes.get("x", 0)), float(attributes.get("y", 0))
        w, h = float(attributes.get("w", 0)), float(attributes.get("h", 0))
        boxes[node.group(1)] = (left + x * scale, top + y * scale, w * scale, h * scale)
    return boxes


def strip_colour(frame):
    """The centre texel of the command strip's frame (an uncompressed DDS of 32 frames of 32 by 32, its bytes in red,
    green, blue, alpha order)."""
    data = open(os.path.join(WORLD, "Flash", "Strips", "MatchCommand.dds"), "rb").read()
    height, width = struct.unpack_from("<II", data, 12)
    x, y = frame * (width // 32) + width // 64, height // 2
    return tuple(data[128 + (y * width + x) * 4:128 + (y * width + x) * 4 + 3])


def near(a, b, tolerance=14):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def is_grass(colour):
    r, g, b = colour
    return g > 60 and g > r + 25 and g > b + 25


BOXES = bar_nodes()
ICONS = [strip_colour(icon) for icon in SLOT_ICONS]


def icon_points():
    """Each button's icon centre: the middle of its left third."""
    points = []
    for slot in range(8):
        x, y, w, h = BOXES["Button%d" % (slot + 1)]
        points.append((int(x + w / 3), int(y + h / 2)))
    return points


def bar_shown(rows):
    return all(near(rows[y][x], ICONS[slot]) for slot, (x, y) in enumerate(icon_points()))


def checked(rows):
    """The play/pause box shows its check mark (normal play)."""
    x, y, w, h = BOXES["playPauseButton"]
    return rows[int(y + h / 2)][int(x + w / 2)] == CHECK_MARK or near(rows[int(y + h / 2)][int(x + w / 2)], CHECK_MARK)


def states(rows):
    """Each button's state strip: the middle of its right sixth."""
    out = []
    for slot in range(8):
        x, y, w, h = BOXES["Button%d" % (slot + 1)]
        colour = rows[int(y + h / 2)][int(x + w - w / 12)]
        out.append("on" if near(colour, ENABLED) else "off" if near(colour, DISABLED) else str(colour))
    return out


def command_mode(rows):
    """Command mode: the box cleared, the buttons of slots 1 to 6 (the players' commands) pressable."""
    return bar_shown(rows) and not checked(rows) and states(rows)[1:7] == ["on"] * 6


def focused_slot(rows):
    """The slot whose button the keys' focus ring (the theme's) frames: the most ring pixels along a button's top
    edge, at least half its width; else None."""
    best, most = None, 0
    for slot in range(8):
        x, y, w, h = BOXES["Button%d" % (slot + 1)]
        count = sum(1 for py in range(int(y) - 3, int(y) + 3) for px in range(int(x), int(x + w))
                    if near(rows[py][px], FOCUS_RING, 10))
        if count > most:
            best, most = slot, count
    return best if most >= BOXES["Button1"][2] // 2 else None


def charge_full(rows):
    x, y, w, h = BOXES["orangeIndicator"]
    row = [rows[int(y + h / 2)][px] for px in range(int(x) + 2, int(x + w) - 2)]
    return sum(1 for c in row if near(c, CHARGE_FILL)) >= len(row) * 95 // 100


try:
    if len(set(ICONS)) != 8:
        fail("the command strip's eight frames are not eight colours: %s" % ICONS)
    start_session(["--new-career", "--days", "2", "--match-engine", "3d", "--seed", "11"])
    rows = wait_for("the commands bar over the 3D match", bar_shown, 600, "match-commands")
    print("the commands bar shows its eight command icons at the bottom centre", flush=True)
    # The charge starts full: the charge bar's middle row in the charge colour from end to end, from the bar's first
    # frame on.
    if not charge_full(rows):
        fail("the charge bar is not full at the match's start")
    if not checked(rows):
        fail("the play/pause box is not checked in normal play")
    # Above the bar, the pitch is drawn.
    grass = [rows[py][px] for px in range(200, 1080, 40) for py in range(300, int(BOXES["CommandsBack"][1]) - 20, 40)]
    if sum(1 for c in grass if is_grass(c)) < len(grass) // 2:
        fail("no pitch drawn above the commands bar")
    print("the charge bar is full and the pitch is drawn above the bar", flush=True)
    print("the buttons in normal play: %s" % states(rows), flush=True)
    press("space")
    rows = wait_for("command mode after Space", command_mode, 60, "command-mode")
    print("Space opened command mode: the box cleared, the buttons %s" % states(rows), flush=True)
    press("space")
    rows = wait_for("normal play after Space again", lambda r: bar_shown(r) and checked(r), 60, "normal-play")
    if not charge_full(rows):
        fail("leaving command mode with nothing bound spent charge")
    print("Space again closed command mode with the charge kept", flush=True)
    # By the keys alone: the arrows move the focus along the bar's buttons (over the match HUD's, which are the
    # pointer's) to the offside trap's (slot 0), and Return runs that team command, which spends its charge.
    for _ in range(9):
        press("Left")
        settle(frames=5)
        rows = shot("focus")
        if focused_slot(rows) == 0:
            break
    if focused_slot(rows) != 0:
        fail("the arrows did not bring the keys' focus to the offside trap's button (focus on %s)" % focused_slot(rows))
    print("the arrows brought the keys' focus to the offside trap's button", flush=True)
    press("Return")
    wait_for("the offside trap run by Return, its charge spent", lambda r: bar_shown(r) and not charge_full(r), 60,
             "offside-trap")
    print("Return ran the offside trap: the charge fell", flush=True)
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
