# ZrPlayerDragWindowTest: a squad player on the club grounds is picked up and put down by the pointer, as a person
# does it in a window of an X server of the test's own. The grounds open over the training pitch with the front row of
# players about the screen's centre (the starting view's settings of a copy of the world, as the hover test sets
# them). The figure nearest the centre found on the screen, his shirt's colour read there, the pointer on him makes
# him glow as the one a click takes, and the click lifts him: the pointer moved onto the grass right of the carried
# player's panel, his shirt hangs above the pointer. A click there puts him down: the pointer moved onto the grass
# left of the panel, no shirt follows it and he stands where he was put down. The game's pick hook (BTV_PICK_REPORT)
# tells where the person a click takes stands at its latest frame, which the click aims at, whom each click took or
# put down and whom the game lifted. Screenshots go into the build tree as PNG files.
# python3 ZrPlayerDragWindowTest.py BTV WORLD GAMEDATA WORK
import os
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
ZrWindowTestSupport.install_script(globals(), "ZrClubGroundsWindowTest.py")
# The hover test's view of the squad's front row and its figure finder (not its hint's colours nor its settings,
# which it reads once its session runs).
PANEL = TEXT = settings = None
ZrWindowTestSupport.install_script(globals(), "ZrPlayerHoverWindowTest.py")

# While people are carried the HUD shows the carried player's panel over the middle of the screen and the squad's
# bar along its bottom: he is carried to the grass right of the panel, and the pointer goes, once he is put down, to
# the grass left of it. Both points stay off the window's scrolling borders (the outer 15 % of each side), where the
# grounds' camera slides while the pointer rests.
DROP = (1064, 330)
AWAY = (216, 330)


def shirt_pixels(rows, point, shirt):
    """Pixels of the shirt's colour (within 40 a channel) in the band a figure standing at the point fills above it,
    30 px to either side."""
    px, py = point
    return sum(1 for y in range(max(0, py - 160), py) for x in range(max(0, px - 30), min(SCREEN_W, px + 30))
               if close(rows[y][x], shirt, 40))


def pick_report():
    """The game's pick report of its latest frame: (frame, people carried, x, y, name of the person a click takes
    now or "-"), x and y the middle of his figure in the window from 0 to 1; None before the first."""
    try:
        frame, count, x, y, name = open(REPORT).read().rstrip("\n").split(" ", 4)
        return int(frame), int(count), float(x), float(y), name
    except (OSError, ValueError):
        return None


def window_place(report):
    """The screen's pixel of the reported person's middle (btv's window fills the test's screen); None without one."""
    if report is None or report[4] == "-" or not (0.0 <= report[2] <= 1.0 and 0.0 <= report[3] <= 1.0):
        return None
    return int(round(report[2] * SCREEN_W)), int(round(report[3] * SCREEN_H))


def reported(test, seconds):
    """The pick report once test(report) holds, or None once the guard of the seconds has expired."""
    limit = guard(seconds)
    while True:
        report = pick_report()
        if report is not None and test(report):
            return report
        if btv.poll() is not None:
            fail("btv ended with %d while its pick report was awaited; see %s" % (btv.returncode, log.name))
        if limit.expired():
            return None
        time.sleep(0.05)


def pick_lines():
    """The game's lines on what each press took and what each click on the grounds did, in their order."""
    return [line.strip() for line in open(log.name, errors="replace") if line.startswith("btv pick: ")]


def game_line(after, text, seconds):
    """The first of the game's pick lines after the first ones holding the text, or None once the guard of the seconds
    has expired."""
    limit = guard(seconds)
    while True:
        for line in pick_lines()[after:]:
            if text in line:
                return line
        if btv.poll() is not None:
            fail("btv ended with %d while its click was awaited; see %s" % (btv.returncode, log.name))
        if limit.expired():
            return None
        time.sleep(0.05)


def seen(test, seconds, name):
    """Shots until test(rows) holds (its rows answered), or None once the guard of the seconds has expired."""
    limit = guard(seconds)
    while True:
        time.sleep(1)
        rows = shot(name)
        if test(rows):
            return rows
        if limit.expired():
            return None


settings = {
    "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_X": ("float", "%g" % FRONT_PLAYER[0]),
    "ZR_GAME_CAMERA_STARTING_FOCAL_POSITION_Y": ("float", "%g" % FRONT_PLAYER[1]),
    "ZR_GAME_CAMERA_STARTING_Z_ROTATION": ("float", "0"),
    "ZR_GAME_CAMERA_STARTING_ZOOM_DISTANCE": ("float", "12"),
}
# The game's test hook: where the person a click takes stands at each frame, and a line for each press and click.
REPORT = os.path.join(WORK, "pick.txt")
os.environ["BTV_PICK_REPORT"] = REPORT
start_session(settings=settings)

try:
    started = time.time()
    walk_to_grounds()
    xdo("mousemove", str(REST[0]), str(REST[1]))
    game_wait(3)
    rows = shot("drag-before")
    figure = find_player(rows)
    if figure is None:
        fail("no player's figure near the screen's centre (shot in %s)" % WORK)
    shirt = rows[figure[1]][figure[0]]
    before = {name: shirt_pixels(rows, point, shirt) for name, point in (("drop", DROP), ("away", AWAY))}
    print("a player's figure stands at %s in his shirt %s (shirt pixels where the pointer goes later: %s)" %
          (figure, shirt, before), flush=True)

    # The pointer on him: he glows as the one the click would take (the game names him in its pick report), then
    # one click, pressed and let go at once (the squad walk their day, and at a few frames a second a press held over
    # frames would be let go over the grass behind him). A shot shows where he stood some frames before the press
    # lands, so the pointer goes to where the game's report puts him at its latest frame, rests there a frame (a
    # press is judged by the ray of the frame before), and the game's own lines tell whom the click took and whom it
    # lifted. A click that lifted nobody (he walked behind another, or off the pointer, or his planner said no) is
    # tried again on the figure found afresh.
    carried = lifted = None
    for attempt in range(1, 6):
        if attempt > 1:
            xdo("mousemove", str(REST[0]), str(REST[1]))
            game_wait(1)
            rows = shot("drag-again")
            figure = find_player(rows)
            if figure is None:
                print("attempt %d: no figure near the screen's centre" % attempt, flush=True)
                continue
            # The figure found afresh may wear another kit; nobody is carried yet, so the counts start again.
            shirt = rows[figure[1]][figure[0]]
            before = {name: shirt_pixels(rows, point, shirt) for name, point in (("drop", DROP), ("away", AWAY))}
        grass_glow = len(glowing(rows, figure))
        xdo("mousemove", str(figure[0]), str(figure[1]))
        moved = frames_drawn() or 0
        chosen = reported(lambda r: r[0] > moved + 1 and r[4] != "-", 10)
        if chosen is None:
            print("attempt %d: the pointer on the figure at %s takes nobody" % (attempt, figure), flush=True)
            continue
        hovered = seen(lambda r: len(glowing(r, window_place(pick_report()) or figure)) >= 40 + grass_glow, 10,
                       "drag-hovered")
        if hovered is None:
            print("attempt %d: %s does not glow about %s" % (attempt, chosen[4], window_place(pick_report())),
                  flush=True)
            continue
        now = pick_report()
        aim = window_place(now)
        if aim is None:
            print("attempt %d: the pointer takes nobody any more" % attempt, flush=True)
            continue
        xdo("mousemove", str(aim[0]), str(aim[1]))
        settle(frames=1)
        seen_lines = len(pick_lines())
        xdo("click", "1")
        answer = game_line(seen_lines, " the click on ", 12)
        shot("drag-clicked")
        lift = game_line(seen_lines, ": lifted ", 12) if answer and " takes nobody" not in answer else None
        if lift is None or lift.endswith(" lifted nobody"):
            print("attempt %d: the click at %s: %s" % (attempt, aim, "; ".join(pick_lines()[seen_lines:]) or
                                                         "no click reached the grounds"), flush=True)
            continue
        lifted = lift.split(": lifted ", 1)[1]
        if reported(lambda r: r[1] >= 1, 12) is None:
            fail("the game lifted %s but carries nobody" % lifted)
        xdo("mousemove", str(DROP[0]), str(DROP[1]))
        carried = seen(lambda r: shirt_pixels(r, DROP, shirt) >= before["drop"] + 150, 12, "drag-carried")
        if carried is None:
            fail("the game lifted %s but no shirt hangs above the pointer on the grass (last shot in %s)" %
                 (lifted, WORK))
        break
    if carried is None:
        fail("no click lifted anybody in 5 tries (last shot in %s)" % WORK)
    print("lifted %s: %d shirt pixels above the pointer" % (lifted, shirt_pixels(carried, DROP, shirt)), flush=True)

    # The click there puts him down where the pointer is: he stands there once the pointer has gone to the other side
    # of the panel, and nobody follows it.
    settle(frames=3)
    seen_lines = len(pick_lines())
    xdo("click", "1")
    answer = game_line(seen_lines, " the click on ", 12)
    if answer is None or " puts down " + lifted not in answer:
        fail("the click on the grass did not put %s down (%s)" % (lifted, answer or "no click reached the grounds"))
    xdo("mousemove", str(AWAY[0]), str(AWAY[1]))
    game_wait(2)
    rows = shot("drag-dropped")
    follows = shirt_pixels(rows, AWAY, shirt)
    if follows >= before["away"] + 150:
        fail("a shirt follows the pointer after the drop (%d shirt pixels above it)" % follows)
    landed = shirt_pixels(rows, DROP, shirt)
    if landed < before["drop"] + 150:
        fail("nobody stands where he was put down (%d shirt pixels above the drop's point, %d before the lift)" %
             (landed, before["drop"]))
    print("put down: %d shirt pixels above the pointer gone away, %d where he was put down" % (follows, landed),
          flush=True)

    end_session()
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
finally:
    kill_session()
