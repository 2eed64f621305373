# ZrPlayerDragWindowTest: a squad player on the club grounds is picked up and put down by the pointer, as a person
# does it in a window of an X server of the test's own. The grounds open over the training pitch with the front row of
# players about the screen's centre (the starting view's settings of a copy of the world, as the hover test sets
# them). The figure nearest the centre found on the screen, his shirt's colour read there, the pointer on him makes
# him glow as the one a click takes, and the click lifts him: the pointer moved onto the grass right of the carried
# player's panel, his shirt hangs above the pointer. A click there puts him down: the pointer moved onto the grass
# left of the panel, no shirt follows it and he stands where he was put down. Screenshots go into the build tree as
# PNG files.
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

    # The pointer on him: he glows as the one the click would take; then one click, pressed and let go at once (the
    # squad walk their day, and at a few frames a second a press held over frames would be let go over the grass
    # behind him). On a loaded machine he may walk on between the shot that showed his glow and the frame that takes
    # the press, and the click meets the grass or the player behind him: nobody is lifted, and the figure nearest
    # the centre is found afresh and clicked again (a click on the grass lifts nobody and leaves the squad be).
    carried = None
    for attempt in range(1, 4):
        if attempt > 1:
            xdo("mousemove", str(REST[0]), str(REST[1]))
            game_wait(1)
            rows = shot("drag-again")
            figure = find_player(rows)
            if figure is None:
                continue
            # The figure found afresh may wear another kit; nobody is carried yet, so the counts start again.
            shirt = rows[figure[1]][figure[0]]
            before = {name: shirt_pixels(rows, point, shirt) for name, point in (("drop", DROP), ("away", AWAY))}
        grass_glow = len(glowing(rows, figure))
        xdo("mousemove", str(figure[0]), str(figure[1]))
        hovered = seen(lambda r: len(glowing(r, figure)) >= 40 + grass_glow, 10, "drag-hovered")
        if hovered is None:
            print("attempt %d: no glow on the figure at %s" % (attempt, figure), flush=True)
            continue
        # The click goes to the middle of his glow: he may have walked on since the figure was found, and a click
        # at his edge would meet the grass.
        glow = glowing(hovered, figure)
        aim = (sum(x for x, _ in glow) // len(glow), sum(y for _, y in glow) // len(glow))
        xdo("mousemove", str(aim[0]), str(aim[1]))
        xdo("click", "1")
        settle(frames=3)
        shot("drag-clicked")
        xdo("mousemove", str(DROP[0]), str(DROP[1]))
        carried = seen(lambda r: shirt_pixels(r, DROP, shirt) >= before["drop"] + 150, 12, "drag-carried")
        if carried is not None:
            break
        print("attempt %d: the click at %s lifted nobody" % (attempt, aim), flush=True)
    if carried is None:
        fail("no the lifted player's shirt above the pointer on the grass after 3 clicks (last shot in %s)" % WORK)
    print("lifted: %d shirt pixels above the pointer" % shirt_pixels(carried, DROP, shirt), flush=True)

    # The click there puts him down where the pointer is: he stands there once the pointer has gone to the other side
    # of the panel, and nobody follows it.
    settle(frames=3)
    xdo("click", "1")
    settle(frames=3)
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
