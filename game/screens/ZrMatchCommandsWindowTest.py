# ZrMatchCommandsWindowTest: the user's match played in the 3D match engine in a window of an X server of the test's
# own (a career run with `--match-engine 3d`, whose first match day is the second day): once the match runs, the
# commands bar stands at the bottom centre of the window over the drawn pitch, each of its eight buttons showing its
# command's icon (the frame of the command strip the build painted), the charge bar full, the play/pause box checked;
# Space opens command mode (the box cleared, the buttons of the players' commands pressable), which holds the match
# (over a hundred frames of the match screen's trace the clock stands, and so do the clock bar's minutes and seconds),
# and Space again closes it (the box checked, the charge kept, since nothing was bound; the clock going on); by the pad alone (a virtual pad fed through
# BTV_VIRTUAL_PAD) Select opens command mode, B leaves it with the charge kept, Select again, the left stick sweeps the
# console cursor onto a player of the user's team (his circle in the hover colour), B leaves with the charge kept;
# Select, the stick onto a player of the user's team, one A selecting him (his circle in the selected colour), B
# leaving with the charge kept (until then the match trace tells that no command was carried out); and L1 runs the
# offside trap, which spends its charge (the trace then telling that a command was carried out); once the match trace
# tells that
# the user's team holds the ball, with play held by command mode, the stick onto the carrier (the trace's window
# place of the ball), one A selecting him,
# the stick onto a team-mate (his circle in the hover colour) and A again binding the pass to him (the passer's
# circle in the bound colour), B handing it over; by the pointer: Space
# again, a player of the user's team found by his circle in the hover colour under the pointer, pressed once (his
# circle in the selected colour),
# the pointer on open grass and the right button binding the run there (his circle in the bound colour, the run's
# arrow from him towards the point), Space handing it over (the charge bar down by the run's cost), then his circle
# in the executing colour while the arrow from him to the point shortens as he runs; by the keys alone, in normal
# play with the bar shown, the arrows bring the focus to the offside trap's button and Return runs that team
# command, which spends its charge; the window's quit request then ends btv with 0. The run's world gives each
# circle state a colour of its own (all are white by default) and a slow refill of the charge; each command is
# given in play once the charge covers its cost, since a try given up after spending leaves less.
# Screenshots go into the build tree as PNG files.
# python3 ZrMatchCommandsWindowTest.py BTV WORLD GAMEDATA WORK
import math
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
# The match screen's trace (a line each drawn frame) and the clock bar's labels.
install_script(globals(), "ZrMatchPlayedWindowTest.py")
install_script(globals(), "ZrPreMatchWindowTest.py")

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


def charge_fraction(rows):
    """The charge bar's filled share: its middle row's pixels in the charge colour over the bar's width."""
    x, y, w, h = BOXES["orangeIndicator"]
    row = [rows[int(y + h / 2)][px] for px in range(int(x) + 2, int(x + w) - 2)]
    return sum(1 for c in row if near(c, CHARGE_FILL)) / len(row)


def charge_full(rows):
    return charge_fraction(rows) >= 0.95


# The selection circles' colours, given to this run's world so that each state of a player's circle has its own
# (by default they are all white): under the pointer, selected, bound and carrying his order out.
SPOT_COLOURS = {"HOVER": (1.0, 0.0, 1.0), "SELECTED": (0.0, 1.0, 1.0), "ASSIGNED": (1.0, 0.5, 0.0),
                "EXECUTING": (0.5, 0.0, 1.0)}
SPOT = {state: tuple(int(round(v * 255)) for v in rgb) for state, rgb in SPOT_COLOURS.items()}
RUN_COST = 0.15
# The pitch's part of the window the players are looked for in: below the stands, above the benches and the
# commands bar, left of the radar.
PITCH = (160, 250, 1110, 470)


def spot_pixels(rows, state, centre, reach=28):
    """The pixels of the state's circle colour within reach of the point (x, y)."""
    cx, cy = centre
    return [(x, y) for y in range(max(0, cy - reach), min(SCREEN_H, cy + reach))
            for x in range(max(0, cx - reach), min(SCREEN_W, cx + reach)) if near(rows[y][x], SPOT[state], 24)]


def centroid(points):
    return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))


def figures(rows):
    """The players on the pitch: clumps of pixels that are neither grass nor the white of the lines, by 6-pixel
    cells, each clump's lowest point (his feet) and its middle; nearest the window's centre first."""
    cells = set()
    x0, y0, x1, y1 = PITCH
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            r, g, b = rows[y][x]
            if not is_grass((r, g, b)) and not (r > 170 and g > 170 and b > 170):
                cells.add((x // 6, y // 6))
    clumps, seen = [], set()
    for cell in cells:
        if cell in seen:
            continue
        stack, clump = [cell], []
        seen.add(cell)
        while stack:
            cx, cy = stack.pop()
            clump.append((cx, cy))
            for nx in (cx - 1, cx, cx + 1):
                for ny in (cy - 1, cy, cy + 1):
                    if (nx, ny) in cells and (nx, ny) not in seen:
                        seen.add((nx, ny))
                        stack.append((nx, ny))
        xs, ys = [c[0] for c in clump], [c[1] for c in clump]
        # A standing figure: taller than wide, a few cells.
        if 2 <= len(clump) <= 30 and max(ys) - min(ys) >= 1:
            middle = (6 * (min(xs) + max(xs)) // 2 + 3, 6 * (min(ys) + max(ys)) // 2 + 3)
            clumps.append((middle, (middle[0], 6 * max(ys) + 5)))
    clumps.sort(key=lambda c: (c[0][0] - SCREEN_W // 2) ** 2 + (c[0][1] - SCREEN_H // 2) ** 2)
    return clumps


def arrow_length(rows, centre):
    """The longest run of light pixels (the arrow's white band, a pixel or two thick) from the circle outwards, in
    any of 360 directions, starting beyond the circle's own ring (10 pixels), a pixel above or below the ray
    counting and gaps of up to three pixels bridged."""
    def light(x, y):
        return any(0 <= x < SCREEN_W and 236 <= y + d < 530 and min(rows[y + d][x]) > 150 for d in (-1, 0, 1))

    longest = 0
    for step in range(360):
        angle = step * math.pi / 180
        dx, dy = math.cos(angle), math.sin(angle)
        run, gap = 0, 0
        for r in range(10, 420):
            if light(int(centre[0] + dx * r), int(centre[1] + dy * r)):
                run, gap = r, 0
            else:
                gap += 1
                if gap > 3:
                    break
        longest = max(longest, run)
    return longest


# The pick takes the player whose body passes within this many pixels of the cursor (3.5 % of the window's height),
# the body standing up to 20 pixels above his feet: an empty point is this far and more from anybody.
PICK_CLEAR = 30


def empty_point(rows, ring, side):
    """A point of open grass (grass within 8 pixels) on the pitch, 120 to 260 pixels from the circle towards the
    side, with nothing but grass or the white of the lines within PICK_CLEAR pixels of it on the pitch (so that no
    player is picked there); failing that, the nearest with grass within 8 pixels alone."""
    def clear(x, y, reach, below):
        return all(is_grass(rows[y + dy][x + dx]) or (reach > 8 and min(rows[y + dy][x + dx]) > 170)
                   for dx in range(-reach, reach + 1, 4) for dy in range(-reach, reach + below + 1, 4)
                   if PITCH[0] <= x + dx < PITCH[2] and PITCH[1] <= y + dy < PITCH[3])

    for reach, below in ((PICK_CLEAR, 20), (8, 0)):
        for distance in (200, 180, 220, 160, 240, 140, 260, 120):
            for rise in (-20, 0, -40, 20, -60, 40):
                x, y = ring[0] + side * distance, ring[1] + rise
                if PITCH[0] <= x < PITCH[2] and PITCH[1] <= y < PITCH[3] and clear(x, y, 8, 0) and \
                        clear(x, y, reach, below):
                    return (x, y)
    fail("no open grass beside the player at %s" % (ring,))


def find_spot(rows, state):
    """The circle of the state's colour on the pitch (only one player takes each state here): the middle of its
    pixels, at least three of them within 25 pixels of it; else None."""
    found = [(x, y) for y in range(236, 530, 2) for x in range(60, 1220, 2)
             if not (x >= 895 and y >= 455) and near(rows[y][x], SPOT[state], 24)]
    if len(found) < 3:
        return None
    xs, ys = sorted(p[0] for p in found), sorted(p[1] for p in found)
    middle = (xs[len(xs) // 2], ys[len(ys) // 2])
    close_by = [p for p in found if abs(p[0] - middle[0]) <= 25 and abs(p[1] - middle[1]) <= 25]
    return centroid(close_by) if len(close_by) >= 3 else None


# A circle is a ring of some 30 to 50 pixels at this camera's zoom; a kit of a circle's colour (the bound orange is
# close to the shirts of one side) gives a few scattered ones. A circle taking a state shows at least this many more
# pixels of the state's colour at his feet than the frame before it did.
RING_LEAST = 12


def ring_gain(before, after, state, centre, reach=18):
    """How many more pixels of the state's colour lie within reach of the centre in the frame after than before."""
    return len(spot_pixels(after, state, centre, reach)) - len(spot_pixels(before, state, centre, reach))


def bound_at(before, after, centre):
    """The circle at the centre took the bound colour since the frame before (kits of that colour are in both)."""
    return ring_gain(before, after, "ASSIGNED", centre) >= RING_LEAST


def select_player(rows):
    """A player of the user's team under the pointer (his circle in the hover colour at his feet), pressed once: his
    circle in the selected colour once the pointer leaves him. The figures move (slowly) and the camera follows
    the ball: the pointer tries the next figure of a fresh shot until one shows the hover colour; the one press on
    him must select him. His circle's place."""
    for attempt in range(80):
        found = figures(rows)
        if not found:
            rows = shot("pointer-hover")
            continue
        middle, feet = found[attempt % len(found)]
        xdo("mousemove", str(middle[0]), str(middle[1]))
        settle(frames=4)
        rows = shot("pointer-hover")
        hovered = spot_pixels(rows, "HOVER", feet, 24)
        if len(hovered) < 3:
            continue
        print("the pointer over a player of the user's team at %s: his circle in the hover colour at %s" %
              (middle, centroid(hovered)), flush=True)
        xdo("mousedown", "1")
        settle(frames=3)
        xdo("mouseup", "1")
        settle(frames=3)
        # Off him, onto open grass beside him: the hover gives way to the selection.
        ring = centroid(hovered)
        aside = (60, 90) if ring[0] > 200 else (SCREEN_W - 60, 90)
        xdo("mousemove", str(aside[0]), str(aside[1]))
        settle(frames=3)
        for _ in range(5):
            rows = shot("pointer-selected")
            ring = find_spot(rows, "SELECTED")
            if ring:
                print("pressed once, he is selected: his circle in the selected colour at %s" % (ring,), flush=True)
                return rows, ring
            settle(frames=5)
        fail("the press on the hovered player at %s selected nobody" % (middle,))
    fail("the pointer found no player of the user's team under it")


# The match plays on while the pointer works, so the player found may be one whose task cannot take the run then
# (the ball's carrier, a pass's receiver, a restart's taker): the road is tried afresh with another player, a bounded
# number of times, each try logged and each checked on its own (the charge's fall from the charge before it).
ROAD_ATTEMPTS = 3
# Shots (5 frames apart) after the hand-over within which his circle must take the executing colour.
EXECUTING_SHOTS = 60
# Shots in a row without the executing colour, once it showed, after which his run is taken as ended by play.
LOST_SHOTS = 12


def road_attempt(attempt):
    """One try of the pointer's road from normal play; True when he carried the run out, False (logged) when this
    player's run could not be seen through (no arrow, no executing colour within the bound of shots, or the colour
    gone for good before the arrow shortened)."""
    rows = charge_for("the pointer's try %d" % attempt, RUN_COST, "pointer-normal-play")
    charge_before = charge_fraction(rows)
    print("pointer's try %d: the charge before it at %.3f" % (attempt, charge_before), flush=True)
    press("space")
    rows = wait_for("command mode for the pointer", command_mode, 60, "pointer-command-mode")
    rows, ring = select_player(rows)
    # An empty point of the pitch about 200 pixels from him towards the window's middle column, under the pointer
    # (moved there twice, the camera moving meanwhile) just before the right button.
    side = 1 if ring[0] < SCREEN_W // 2 else -1
    target = empty_point(rows, ring, side)
    xdo("mousemove", str(target[0] + 2), str(target[1]))
    settle(frames=2)
    xdo("mousemove", str(target[0]), str(target[1]))
    settle(frames=2)
    before = shot("pointer-aimed")
    xdo("mousedown", "3")
    settle(frames=3)
    xdo("mouseup", "3")
    settle(frames=3)
    selected = ring
    rows = wait_for("the run bound (his circle in the bound colour)", lambda r: bound_at(before, r, selected), 30,
                    "pointer-bound")
    ring = centroid(spot_pixels(rows, "ASSIGNED", selected, 18))
    print("the right button bound the run: his circle in the bound colour at %s" % (ring,), flush=True)
    # The run's arrow: light pixels on the way from him towards the point where the grass was before.
    steps, lit = 20, 0
    for i in range(4, steps - 3):
        px = ring[0] + (target[0] - ring[0]) * i // steps
        py = ring[1] + (target[1] - ring[1]) * i // steps
        lit += any(min(rows[py + dy][px]) > 150 and is_grass(before[py + dy][px]) for dy in range(-5, 6))
    print("the run's arrow: %d of %d points on the way lit" % (lit, steps - 7), flush=True)
    arrow = lit >= (steps - 7) // 2
    if not arrow:
        print("pointer's try %d: no arrow from him towards the point (%d of %d points on the way lit)" %
              (attempt, lit, steps - 7), flush=True)
    # Away from him, so that his circle is no longer the hovered one after command mode.
    xdo("mousemove", "40", "120")
    settle(frames=3)
    press("space")
    # Normal play again: the charge the bound run spent, from the charge before this try.
    rows = wait_for("normal play after Space", lambda r: bar_shown(r) and checked(r), 60, "pointer-running")
    fraction = charge_fraction(rows)
    if not charge_before - RUN_COST - 0.04 <= fraction <= charge_before - RUN_COST + 0.03:
        fail("the charge after the run is %.3f, not %.3f less the run's %.2f" % (fraction, charge_before, RUN_COST))
    print("leaving command mode spent the run's charge: the bar at %.3f from %.3f" % (fraction, charge_before),
          flush=True)
    if not arrow:
        return False
    # He carries the order out: from the moment his task takes the run (the command's "on" event) his circle shows
    # the executing colour and the run's arrow runs from him to the point; as he runs, the arrow shortens (its
    # length on the screen, which the camera's following the ball leaves alone but for its zoom).
    first, shortest, seen, shots, last = None, None, 0, 0, None
    limit = guard(90)
    while not limit.expired():
        rows = shot("pointer-running")
        shots += 1
        at = find_spot(rows, "EXECUTING")
        if at:
            length = arrow_length(rows, at)
            seen += 1
            first = first or (at, length)
            shortest = min(shortest or length, length)
            last = (shots, at, trace_lines()[-1] if trace_lines() else None)
            if first[1] >= 30 and shortest <= first[1] * 0.6:
                break
        elif not first and shots >= EXECUTING_SHOTS:
            break
        elif first and shots - last[0] >= LOST_SHOTS:
            break
        settle(frames=5)
    if not first:
        print("pointer's try %d: his circle never took the executing colour within %d shots after command mode" %
              (attempt, shots), flush=True)
        return False
    if first[1] >= 30 and shortest > first[1] * 0.6 and shots - last[0] >= LOST_SHOTS:
        # Play went on: a loose ball, a pass to him or a restart takes his run over, or the camera following the
        # ball leaves him out of the view; the run was not seen through, which is not the arrow failing to shorten.
        now = trace_lines()[-1] if trace_lines() else None
        print("pointer's try %d: his circle lost the executing colour after %d of %d shots, last at %s with the "
              "arrow %d pixels from %d (traced then: %s; now: %s)" %
              (attempt, seen, shots, last[1], shortest, first[1], last[2], now), flush=True)
        return False
    print("executing: his circle first at %s with the arrow %d pixels long, its shortest %d over %d shots" %
          (first[0], first[1], shortest, seen), flush=True)
    if first[1] < 30 or shortest > first[1] * 0.6:
        fail("carrying out the run, his arrow did not shorten: %d pixels, then at least %d" % (first[1], shortest))
    print("he ran towards the point: the arrow shortened", flush=True)
    return True


# The virtual pad (SDL's virtual game controller): btv plays the button changes appended to this feed file, one
# "button 0|1" line each by SDL's names.
PAD_FEED = os.path.join(WORK, "pad.feed")
OFFSIDE_COST = 0.3


def pad(button):
    """The pad's button pressed and released, a few frames apart."""
    for state in (1, 0):
        with open(PAD_FEED, "a") as out:
            out.write("%s %d\n" % (button, state))
        settle(frames=3)


def stick(x, y=0):
    """The pad's left stick held at (x, y), SDL's values (down positive), until the next change."""
    with open(PAD_FEED, "a") as out:
        out.write("leftx %d\nlefty %d\n" % (x, y))
    settle(frames=2)


# The stick's slow push that sweeps the console cursor over a player (about a pixel a frame, just past the dead
# zone, so that it stops on his body a few pixels wide), and the number of shots a sweep may take.
SWEEP = 8400
SWEEP_SHOTS = 80


def sweep_onto(feet, push, deeper=0):
    """The stick pushed sideways until the circle at the feet shows the hover colour, then for the deeper frames
    more (the hover starts at the pick's reach, a player's body away: deeper the cursor stands on him), then
    released; the hover pixels then (fewer than three when the sweep ran out or lost him)."""
    stick(push)
    hovered = []
    for _ in range(SWEEP_SHOTS):
        hovered = spot_pixels(shot("pad-stick-sweep"), "HOVER", feet, 30)
        if len(hovered) >= 3:
            break
    if len(hovered) >= 3 and deeper:
        settle(frames=deeper)
        stick(0)
        return spot_pixels(shot("pad-stick-deeper"), "HOVER", feet, 30)
    stick(0)
    return hovered


def stick_hover(deeper=0):
    """By the stick alone in command mode: the console cursor, put beside a figure by the system's pointer (its
    start), is swept onto him by the stick until his circle shows the hover colour (a player of the user's team).
    Tries the figures of fresh shots in turn (opponents show no hover, and the figures move); his circle's place."""
    for attempt in range(24):
        rows = shot("pad-stick")
        found = figures(rows)
        if not found:
            continue
        middle, feet = found[attempt % len(found)]
        start = (middle[0] - 30, middle[1])
        if start[0] < PITCH[0]:
            continue
        xdo("mousemove", str(start[0]), str(start[1]))
        settle(frames=4)
        if len(spot_pixels(shot("pad-stick"), "HOVER", feet, 24)) >= 3:
            continue
        hovered = sweep_onto(feet, SWEEP, deeper)
        if len(hovered) < 3:
            print("the stick swept past the figure at %s without his hover circle" % (middle,), flush=True)
            continue
        print("the stick brought the console cursor onto a player of the user's team at %s: his circle in the hover "
              "colour at %s" % (middle, centroid(hovered)), flush=True)
        return centroid(hovered)
    fail("the stick did not bring the console cursor onto a player of the user's team")


def pad_select():
    """By the pad alone: Select opens command mode, the stick brings the console cursor onto a player of the user's
    team and one A selects him: his circle in the selected colour once the stick has taken the cursor off him; B
    leaves command mode with nothing bound and the charge kept."""
    rows = wait_for("normal play before the pad's selection", lambda r: bar_shown(r) and checked(r), 60,
                    "pad-select-normal-play")
    before = charge_fraction(rows)
    pad("back")
    wait_for("command mode for the pad's selection", command_mode, 60, "pad-select-command-mode")
    hovered = stick_hover(deeper=12)
    pad("a")
    # The stick up for a few frames takes the console cursor off him: the hover gives way to the selection.
    stick(0, -32000)
    settle(frames=4)
    stick(0)
    ring = None
    for _ in range(5):
        ring = find_spot(shot("pad-selected"), "SELECTED")
        if ring:
            break
        settle(frames=5)
    if not ring:
        fail("one A on the hovered player at %s selected nobody" % (hovered,))
    print("one A selected the player hovered at %s: his circle in the selected colour at %s" % (hovered, ring),
          flush=True)
    pad("b")
    rows = wait_for("normal play by the pad's B after the selection", lambda r: bar_shown(r) and checked(r), 60,
                    "pad-normal-play")
    if abs(charge_fraction(rows) - before) > 0.03:
        fail("leaving command mode with a player selected and nothing bound changed the charge: %.3f from %.3f" %
             (charge_fraction(rows), before))


def sweep_hover(middle, feet):
    """The console cursor put 30 pixels left of the figure by the system's pointer, then swept onto him by the stick
    until his circle shows the hover colour; the hover pixels (fewer than three when the sweep lost him)."""
    xdo("mousemove", str(middle[0] - 30), str(middle[1]))
    settle(frames=4)
    return sweep_onto(feet, SWEEP, 12)


# Tries of the pad's pass: each waits in play for the user's team to hold the ball (the trace's holder), opens
# command mode, which holds play, and tries the carrier and the team-mates around him; then command mode is left.
PASS_ATTEMPTS = 8
# The team-mates tried in one try; how near the ball's window place the figures looked at stand, and the carrier's
# circle (the ball at his feet; a team-mate beside him is farther).
PASS_MATES = 8
AT_BALL = 40
CARRIER_RING = 20
PASS_COST = 0.25


def leave_pass_try(attempt, why):
    """The try's failure logged, command mode left by B, play running again."""
    print("pad's pass, try %d: %s" % (attempt, why), flush=True)
    pad("b")
    wait_for("normal play after the pad's pass try %d" % attempt, lambda r: bar_shown(r) and checked(r), 60,
             "pad-pass-left")


def pass_to_mates(attempt, passer):
    """With the carrier selected (his circle at passer), the stick sweeps the console cursor onto each figure 60 to
    300 pixels from him until one shows the hover colour (a team-mate; an opponent shows none), and A there binds
    the pass: the passer's circle in the bound colour. The bound circle's place, or None (each step logged); an A
    that bound nothing ends the try, since it moves the selection."""
    rows = shot("pad-pass-mates")
    mates = [f for f in figures(rows) if 60 <= math.hypot(f[1][0] - passer[0], f[1][1] - passer[1]) <= 300]
    print("pad's pass, try %d: %d figures 60 to 300 pixels from the passer" % (attempt, len(mates)), flush=True)
    for middle, feet in mates[:PASS_MATES]:
        hover = sweep_hover(middle, feet)
        if len(hover) < 3:
            print("pad's pass, try %d: the figure at %s showed no hover circle (an opponent, or the sweep lost him)" %
                  (attempt, middle), flush=True)
            continue
        before = shot("pad-pass-before-a")
        held = spot_pixels(before, "HOVER", feet, 30)
        pad("a")
        settle(frames=4)
        rows = shot("pad-pass-bound")
        gained, dropped = ring_gain(before, rows, "ASSIGNED", passer), -ring_gain(before, rows, "SELECTED", passer)
        print("pad's pass, try %d: A on the figure at %s (hover at %s, %d hover pixels just before A): at the passer "
              "%d more bound pixels and %d fewer selected ones; selected now %s, hover %s" %
              (attempt, middle, centroid(hover), len(held), gained, dropped, find_spot(rows, "SELECTED"),
               find_spot(rows, "HOVER")), flush=True)
        if gained >= RING_LEAST and dropped >= RING_LEAST:
            bound = centroid(spot_pixels(rows, "ASSIGNED", passer, 18))
            print("the stick swept the console cursor onto a team-mate at %s and A bound the pass: the passer's "
                  "circle in the bound colour at %s" % (middle, bound), flush=True)
            return bound
        print("pad's pass, try %d: A there bound no pass (the game refuses a pass from a player who does not hold "
              "the ball, and A then selects the hovered player instead)" % attempt, flush=True)
        return None
    return None


def pad_pass():
    """By the pad alone, play held by command mode: once the user's team holds the ball, Select opens command mode,
    the stick brings the console cursor onto the carrier (at the trace's window place of the ball), one A selects
    him, the stick sweeps the cursor onto a team-mate (his circle in the hover colour) and A again binds the pass to
    him (the context command there): the passer's circle in the bound colour. B leaves command mode, handing the
    pass over."""
    for attempt in range(1, PASS_ATTEMPTS + 1):
        charge_for("the pad's pass, try %d" % attempt, PASS_COST, "pad-pass-normal")
        # The newest traced frame (not an older one read late) shows a player of the user's team with the ball.
        lines = trace_lines()
        wait_trace("the user's team holding the ball in play before the pad's pass, try %d" % attempt,
                   lambda l: l.state == PLAYING and l.holder == 1 and l.frame + 2 >= lines[-1].frame and
                   PITCH[0] <= l.ball[0] * SCREEN_W < PITCH[2] and PITCH[1] <= l.ball[1] * SCREEN_H < PITCH[3], 180,
                   "pad-pass-holder", len(lines))
        pad("back")
        rows = wait_for("command mode for the pad's pass", command_mode, 60, "pad-pass-command-mode")
        # Play is held from here on: the last traced frame is the one the pad acts on.
        line = trace_lines()[-1]
        ball = (int(line.ball[0] * SCREEN_W), int(line.ball[1] * SCREEN_H))
        if line.holder != 1:
            leave_pass_try(attempt, "by the time command mode held play the ball was %s (%s)" %
                           ("loose" if line.holder == 0 else "an opponent's", line))
            continue
        found = sorted((f for f in figures(rows) if math.hypot(f[1][0] - ball[0], f[1][1] - ball[1]) <= AT_BALL),
                       key=lambda f: (f[1][0] - ball[0]) ** 2 + (f[1][1] - ball[1]) ** 2)
        if not found or not (PITCH[0] <= ball[0] < PITCH[2] and PITCH[1] <= ball[1] < PITCH[3]):
            leave_pass_try(attempt, "no figure within %d pixels of the ball at %s" % (AT_BALL, ball))
            continue
        hovered = sweep_hover(*found[0])
        if len(hovered) < 3:
            leave_pass_try(attempt, "the sweep onto the carrier at %s showed no hover circle" % (found[0][0],))
            continue
        pad("a")
        stick(0, -32000)
        settle(frames=4)
        stick(0)
        passer = find_spot(shot("pad-pass-selected"), "SELECTED")
        if not passer or math.hypot(passer[0] - ball[0], passer[1] - ball[1]) > CARRIER_RING:
            leave_pass_try(attempt, "A on the hover at %s selected %s, not the carrier at the ball (%s)" %
                           (centroid(hovered), passer, ball))
            continue
        print("pad's pass, try %d: the carrier at the ball (%s) selected, his circle at %s" % (attempt, ball, passer),
              flush=True)
        bound = pass_to_mates(attempt, passer)
        pad("b")
        wait_for("normal play after the pad's pass", lambda r: bar_shown(r) and checked(r), 60, "pad-pass-left")
        if bound:
            return
        print("pad's pass, try %d: no pass bound to a team-mate" % attempt, flush=True)
    fail("in %d tries by the pad no pass to a team-mate was bound" % PASS_ATTEMPTS)


def pad_road():
    """By the pad alone: Select opens command mode (the box cleared, the players' commands pressable), B leaves it
    with the charge kept, and L1 runs the first slot's team command, the offside trap, which spends its cost."""
    rows = wait_for("normal play before the pad", lambda r: bar_shown(r) and checked(r), 60, "pad-normal-play")
    kept = charge_fraction(rows)
    pad("back")
    rows = wait_for("command mode by the pad's Select", command_mode, 60, "pad-command-mode")
    print("the pad's Select opened command mode: the box cleared, the buttons %s" % states(rows), flush=True)
    pad("b")
    rows = wait_for("normal play by the pad's B", lambda r: bar_shown(r) and checked(r), 60, "pad-normal-play")
    if abs(charge_fraction(rows) - kept) > 0.03:
        fail("leaving command mode by the pad with nothing bound changed the charge: %.3f from %.3f" %
             (charge_fraction(rows), kept))
    print("the pad's B closed command mode with the charge kept at %.3f" % kept, flush=True)
    # The stick moves the console cursor: Select, the stick onto a player of the user's team; B leaves command mode
    # again with the charge kept, nothing being bound.
    pad("back")
    wait_for("command mode by the pad's Select for the stick", command_mode, 60, "pad-command-mode")
    stick_hover()
    pad("b")
    rows = wait_for("normal play by the pad's B after the stick", lambda r: bar_shown(r) and checked(r), 60,
                    "pad-normal-play")
    if abs(charge_fraction(rows) - kept) > 0.03:
        fail("leaving command mode after the stick's hover changed the charge: %.3f from %.3f" %
             (charge_fraction(rows), kept))
    pad_select()
    rows = wait_for("normal play before the pad's L1", lambda r: bar_shown(r) and checked(r), 60, "pad-normal-play")
    kept = charge_fraction(rows)
    # Command mode opened and left with nothing bound gave no command: the match trace says none was carried out.
    lines = trace_lines()
    given = [l for l in lines if l.given]
    if given:
        fail("a command was carried out before the first one was given: %s" % given[0])
    print("no command carried out before L1 over %d traced frames" % len(lines), flush=True)
    pad("leftshoulder")
    rows = wait_for("the offside trap run by the pad's L1, its charge spent",
                    lambda r: bar_shown(r) and charge_fraction(r) < kept - OFFSIDE_COST + 0.05, 60, "pad-offside-trap")
    print("the pad's L1 ran the offside trap: the charge from %.3f to %.3f" % (kept, charge_fraction(rows)),
          flush=True)
    wait_trace("the match's command manager telling that a command was carried out", lambda l: l.given == 1, 60,
               "pad-commands-given", len(lines))


def clock_held():
    """Command mode holds the match: over a hundred frames drawn from the first one traced in it (the match screen's
    trace), every traced clock is the first one, and the clock bar's minutes and seconds keep their ink. The held
    clock and its ink."""
    start = len(trace_lines())
    first, before = wait_trace("a frame traced in command mode", lambda l: True, 60, "held-clock", start)
    frame = trace_lines()[first].frame
    last, after = wait_trace("a hundred frames drawn in command mode", lambda l: l.frame >= frame + 100, 120,
                             "held-clock-later", first)
    clocks = sorted(set(l.clock for l in trace_lines()[first:last + 1]))
    if len(clocks) != 1:
        fail("the match clock ran on in command mode: traced %s over frames %d to %d" %
             (clocks, frame, trace_lines()[last].frame))
    ink = clock_ink(before)
    if not all(ink):
        fail("the clock bar shows no minutes or seconds in command mode")
    if clock_ink(after) != ink:
        fail("the clock bar's minutes or seconds changed in command mode while the traced clock stood at %.2f" %
             clocks[0])
    print("command mode holds the match: the clock stood at %.2f s over frames %d to %d, the clock bar unchanged" %
          (clocks[0], frame, trace_lines()[last].frame), flush=True)
    return clocks[0], ink


def mouse_road():
    """By the pointer: a player of the user's team found by his circle under the pointer, pressed (selected), the
    pointer on an empty point of the pitch, the right button binding the run there (his circle in the bound
    colour, the run's arrow from him towards the point), Space handing it over: the charge fell by the run's cost
    and his circle takes the executing colour while he runs towards the point. Tried again with another player
    when this one's run was not seen through."""
    for attempt in range(1, ROAD_ATTEMPTS + 1):
        if road_attempt(attempt):
            return
    fail("in %d tries by the pointer no player carried his bound run out (arrow and executing colour)" %
         ROAD_ATTEMPTS)

# The match state of open play; a restart or a goal hides the bar (its interface gives the keys to the match HUD's
# buttons meanwhile) until play is open again.
OPEN_PLAY = 4
# Left presses made with the bar shown: nine of its nodes take the focus (the eight buttons and the play/pause box),
# so from wherever the focus stands the leftmost pressable button is within reach.
FOCUS_PRESSES = 12
# How long a road waits in play for the charge to refill to a command's cost, at this run's cooldown.
CHARGE_WAIT = 300


def in_play(rows):
    """Normal play: the bar shown with its play/pause box checked."""
    return bar_shown(rows) and checked(rows)


def back_in_play(what, name):
    """Normal play with the bar shown, waited on the match trace when play has stopped (a restart or a goal hides the
    bar; a goal's replay loops until the menu key ends it); the shot of the bar."""
    rows = shot(name)
    if in_play(rows):
        return rows
    lines = trace_lines()
    print("%s: play stopped (%s); waiting for open play" % (what, lines[-1] if lines else "no trace line"), flush=True)
    wait_trace("open play again for %s" % what, lambda l: l.state == PLAYING and l.code == OPEN_PLAY, 300, name,
               len(lines))
    return wait_for("the bar in normal play for %s" % what, in_play, 60, name)


def charge_for(what, cost, name, covered=None):
    """Normal play with the charge covering the cost (a pixel of the bar more, or covered(rows) when given: what the
    game shows for it): a try given up after spending its charge leaves less for the next step, and the charge
    refills in play at this run's cooldown. The shot of the bar."""
    back_in_play(what, name)
    covered = covered or (lambda r: charge_fraction(r) >= cost + 0.003)
    rows = wait_for("charge covering the %.2f of %s" % (cost, what), lambda r: in_play(r) and covered(r),
                    CHARGE_WAIT, name)
    print("%s: the charge at %.3f covers its %.2f" % (what, charge_fraction(rows), cost), flush=True)
    return rows


def keys_road():
    """By the keys alone: the arrows move the focus along the bar's buttons (over the match HUD's, which are the
    pointer's) to the offside trap's (slot 0), and Return runs that team command, which spends its charge. The
    button takes the focus only while it can be pressed: in normal play, with the bar shown and the charge covering
    its cost. A press under which play stopped does not count: the HUD took it."""
    # The game's own word on the charge: the button's state strip in its pressable colour.
    rows = charge_for("the offside trap by the keys", OFFSIDE_COST, "keys-normal-play",
                      lambda r: states(r)[0] == "on")
    presses, focus = 0, None
    limit = guard(300)
    while presses < FOCUS_PRESSES and focus != 0:
        press("Left")
        settle(frames=5)
        rows = shot("focus")
        if not in_play(rows):
            if limit.expired():
                fail("play kept stopping under the keys' arrows (%s)" % limit.tell())
            back_in_play("the keys' next arrow", "keys-normal-play")
            continue
        presses += 1
        focus = focused_slot(rows)
    if focus != 0:
        lines = trace_lines()
        fail("%d arrows with the bar shown did not bring the keys' focus to the offside trap's button (focus on %s; "
             "the buttons %s, the charge %.3f; traced %s)" % (presses, focus, states(rows), charge_fraction(rows),
                                                              lines[-1] if lines else "no trace line"))
    print("%d arrows brought the keys' focus to the offside trap's button" % presses, flush=True)
    spent = charge_fraction(rows)
    for _ in range(3):
        press("Return")
        rows = wait_for("the offside trap run by Return, its charge spent (or play stopped)",
                        lambda r: not in_play(r) or charge_fraction(r) < spent - 0.1, 60, "offside-trap")
        if not in_play(rows):
            rows = back_in_play("the offside trap by Return", "offside-trap")
        if charge_fraction(rows) < spent - 0.1:
            print("Return ran the offside trap: the charge from %.3f to %.3f" % (spent, charge_fraction(rows)),
                  flush=True)
            return
        # Play stopped under Return before the bar took it: the focus stays on the button for the next one.
        if focused_slot(rows) != 0:
            fail("the keys' focus left the offside trap's button while play stopped (focus on %s)" %
                 focused_slot(rows))
    fail("Return did not run the offside trap: play stopped under each of three")


try:
    if len(set(ICONS)) != 8:
        fail("the command strip's eight frames are not eight colours: %s" % ICONS)
    settings = {"ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_" + state: ("rgb", " ".join("%g" % v for v in rgb))
                for state, rgb in SPOT_COLOURS.items()}
    # The charge refills slowly (over 450 s of play rather than 10), so that what a command spent stays to be read
    # (a pointer's try reads it a few seconds of play apart), yet what a try given up spent comes back within about
    # a minute of play for the next step (command mode holds the refill).
    settings["ZR_MATCH_COMMANDS_COOLDOWN_SEC"] = ("float", "450")
    settings["ZR_GAME_MATCH_TRACE_FILE"] = ("ucs2", TRACE)
    # Command mode's slow-motion blur stays at nothing and mixes in no still, so that the circles keep the colours
    # the road reads (the effect's own drawing tests check the blur).
    settings["ZR_SLOW_MOTION_AMOUNT_MAX_SPEED"] = ("float", "0")
    settings["ZR_SLOW_MOTION_CURRENT_STILL_WEIGHT"] = ("float", "0")
    os.environ["BTV_VIRTUAL_PAD"] = PAD_FEED
    try:
        start_session(["--new-career", "--days", "2", "--match-engine", "3d", "--seed", "11"], settings=settings,
                      prepare=lambda world: open(PAD_FEED, "w").close())
    finally:
        os.environ.pop("BTV_VIRTUAL_PAD")
    # The match screen's trace tells when play runs; only then are shots taken for the bar.
    wait_trace("the 3D match playing", lambda l: l.state == PLAYING, 600, "match-playing")
    rows = wait_for("the commands bar over the 3D match", bar_shown, 120, "match-commands")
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
    held, held_ink = clock_held()
    press("space")
    rows = wait_for("normal play after Space again", lambda r: bar_shown(r) and checked(r), 60, "normal-play")
    if not charge_full(rows):
        fail("leaving command mode with nothing bound spent charge")
    print("Space again closed command mode with the charge kept", flush=True)
    wait_trace("the match clock going on after command mode", lambda l: l.clock > held, 60, "clock-going-on",
               len(trace_lines()))
    wait_for("the clock bar gone on after command mode", lambda r: all(clock_ink(r)) and clock_ink(r) != held_ink, 60,
             "clock-bar-going-on")
    print("leaving command mode, the match clock and the clock bar went on", flush=True)
    pad_road()
    pad_pass()
    mouse_road()
    keys_road()
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
