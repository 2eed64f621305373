# ZrSlowFrameWindowTest: the club grounds as a person uses them on a slow machine and in a window resized by hand, in
# an X server of the test's own. A new career reaches the grounds. btv is then held to one core of the test's that a
# busy loop of the test's own shares, until it draws at most a few frames a second; the pointer moves onto a
# building's button, rests there about one frame and clicks once: the building's screen opens (a click given a frame
# after the pointer's arrival is never lost), and its Cancel, clicked the same way, closes it. The busy loop ends and
# the window is resized by hand; the newspaper opened and closed there gives the grounds back with the HUD's time
# buttons drawn. Screenshots go into the work folder as PNG files.
# On the way, the players presentation's Next is read screen after screen through its transition: the board beside
# the player never shows as a black rectangle.
# python3 ZrSlowFrameWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The frame rate the slow part reaches at most, and how long the pointer rests on a button before its click there.
SLOW_FPS = 5.0
REST = 0.3
# The window's size once resized by hand.
RESIZED = (1024, 640)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

flash = os.path.join(GAMEDATA, "Flash")
SCREENS = {
    # name: (button frame setting, movie)
    "club information": ("ZR_GUI_MI_WORLD_ICON_CLUB_INFO", os.path.join(flash, "GuiClubInformation.gfx")),
    "competitions": ("ZR_GUI_MI_WORLD_ICON_COMPETITIONS", os.path.join(flash, "ZrGuiCompetitions.gfx")),
    "newspaper": ("ZR_GUI_MI_WORLD_ICON_NEWSPAPER", os.path.join(flash, "ZrGuiNewspaper.gfx")),
    "market": ("ZR_GUI_MI_WORLD_ICON_MARKET", os.path.join(flash, "ZrGuiMarket.gfx")),
}


def building_button(setting):
    """The colour of a building's button: its frame of the generated strip, by the frame's setting in the code."""
    code = open(os.path.join(SOURCE, "screens", "club", "ZrGuiInterfaceBuildingIcons.cpp")).read()
    match = re.search(r'"%s", ZrSettings::CATEGORY_TUNABLE, (\d+)\)' % setting, code)
    if not match:
        fail("no frame setting %s" % setting)
    return flag_centres(os.path.join(WORLD, "Flash", "Strips", "BuildingButton.dds"))[int(match.group(1))]


def border_box(rows, colour):
    """The bounds of the pixels in the border colour (a panel's frame), or None when too few show."""
    points = [(x, y) for y in range(0, len(rows), 2) for x in range(0, len(rows[y]), 2)
              if close(rows[y][x], colour, 6)]
    if len(points) < 100:
        return None
    return min(p[0] for p in points), min(p[1] for p in points), max(p[0] for p in points), max(p[1] for p in points)


def panel_point(gfx, box, name):
    """The centre of a node of a 3D panel's movie, its stage mapped onto the panel's frame by one scale."""
    stage = re.search(r'<movie width="(\d+)" height="(\d+)"', open(gfx).read())
    scale = (box[2] - box[0]) / float(stage.group(1))
    x, y, w, h = layout_rect(gfx, name)
    return int(round(box[0] + (x + w / 2) * scale)), int(round(box[1] + (y + h / 2) * scale))


def rest_pointer():
    # On the ground in front of the buildings: over no button and away from the window's scrolling edges.
    left, top, width, height = window
    xdo("mousemove", str(left + width // 2), str(top + height * 3 // 4))


def arrive_and_click(point):
    """The pointer travels onto the point in a few steps, as a hand moves it, rests there a moment and clicks."""
    start = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=env, capture_output=True,
                           text=True).stdout
    values = dict(line.split("=", 1) for line in start.split() if "=" in line)
    x0, y0 = int(values.get("X", point[0])), int(values.get("Y", point[1]))
    for step in range(1, 5):
        xdo("mousemove", str(x0 + (point[0] - x0) * step // 4), str(y0 + (point[1] - y0) * step // 4))
        time.sleep(0.02)
    time.sleep(REST)
    xdo("click", "1")


def hud_buttons(rows):
    """The HUD's buttons along the window's top band (the HUD is fitted into the window as the stage is): the left
    edges, from the window's, of the runs of a button style's colours at least 30 pixels wide on the band's row that
    holds the most of them."""
    colours = [c for s, c in style_colours("Button").items() if s in ("fill", "over", "down", "disabled")]
    best = []
    for y in range(window[1], window[1] + min(160, window[3]), 2):
        row, found, left = rows[y], [], None
        for px in range(window[0], window[0] + window[2] + 1):
            inside = px < window[0] + window[2] and any(close(row[px], c, 6) for c in colours)
            if inside and left is None:
                left = px
            elif not inside and left is not None:
                if px - left >= 30:
                    found.append(left - window[0])
                left = None
        if len(found) > len(best):
            best = found
    return best


def board_unlit(rows):
    """The sampled points above the presentation's bar that are pure black: a board drawn as a black rectangle."""
    return sum(1 for y in range(0, SCREEN_H * 2 // 3, 4) for x in range(0, SCREEN_W, 4) if rows[y][x] == (0, 0, 0))


def presentation_next():
    """In the players presentation, once a player and his board show: Next clicked, and the screen read as fast as
    xwd reads it through the transition (about a second): no frame shows the board as a black rectangle."""
    quit_x, quit_y, quit_w, quit_h = layout_rect(presentation_gfx, "quitButton")
    scale = SCREEN_H / STAGE_H
    bar = (int(round((quit_x + 4) * scale)), int(round(SCREEN_H - (160 - quit_y - quit_h / 2) * scale)))
    buttons = style_colours("Button")

    def standing(rows):
        # The bar, and the scene drawn above it (the screen is dark while the scene loads).
        points = [rows[y][x] for x in range(40, SCREEN_W - 40, 40) for y in range(40, SCREEN_H // 2, 40)]
        return any(close(rows[bar[1]][bar[0]], buttons[s]) for s in ("fill", "over")) and \
            sum(sum(c) for c in points) / (3.0 * len(points)) > 40

    wait_for("a presented player", standing, 300, "presentation")
    game_wait(2)
    x, y, w, h = layout_rect(presentation_gfx, "nextButton")
    point = (int(round((x + w / 2) * scale)), int(round(SCREEN_H - (160 - y - h / 2) * scale)))
    xdo("mousemove", str(point[0]), str(point[1]))
    game_wait(1)
    xdo("click", "1")
    started, frames, worst = time.time(), 0, (0, None)
    path = os.path.join(WORK, "burst.xwd")
    while time.time() - started < 4 or frames < 20:
        if subprocess.run(["xwd", "-root", "-silent", "-out", path], env=env).returncode != 0:
            fail("xwd could not read the screen")
        width, height, rgb = xwd_rgb(path)
        rows = rgb_rows(width, height, rgb)
        frames += 1
        black = board_unlit(rows)
        if black > worst[0]:
            worst = (black, rows)
            write_png_rgb(os.path.join(WORK, "presentation-darkest.png"), width, height, rgb)
    if worst[0] > 300:
        fail("a frame of the presentation's transition shows %d black points over the scene (a black board); see "
             "presentation-darkest.png" % worst[0])
    print("the presentation's Next: %d screens read through the transition, at most %d black points" %
          (frames, worst[0]), flush=True)


def frame_rate(seconds=8):
    """btv's frames a second over the seconds, by its frame count."""
    first, started = frames_drawn(), time.time()
    time.sleep(seconds)
    last = frames_drawn()
    if first is None or last is None:
        fail("btv writes no frame count")
    return (last - first) / (time.time() - started)


def open_and_close(name, label):
    """The building's button clicked once where it stands; its screen's panel shows; its Cancel, clicked once,
    closes it and the grounds show the button again."""
    setting, gfx = SCREENS[name]
    colour = building_button(setting)
    edge = gfx_style(gfx, window_style(gfx), "border")
    rest_pointer()
    while True:
        rows = wait_for("the %s button over the grounds" % name, lambda r: tip_shown(r) or
                        button_centre(r, colour) is not None, 120, "%s-grounds" % label)
        if not tip_shown(rows):
            break
        close_tip()
        rest_pointer()
    target = button_centre(rows, colour)
    print("%s: the %s button stands at %s" % (label, name, target), flush=True)
    arrive_and_click(target)
    rows = wait_for("the %s panel after one click" % name, lambda r: border_box(r, edge) is not None, 90,
                    "%s-%s" % (label, name.replace(" ", "-")))
    # The flight ends and the panel stands still.
    box = border_box(rows, edge)
    for _ in range(30):
        time.sleep(2)
        rows = shot("%s-%s-settled" % (label, name.replace(" ", "-")))
        now = border_box(rows, edge)
        if now == box:
            break
        box = now
    if box is None:
        fail("%s: the %s panel did not stay" % (label, name))
    print("%s: one click opened the %s (panel at %s)" % (label, name, box), flush=True)
    arrive_and_click(panel_point(gfx, box, "Cancel"))
    rest_pointer()
    wait_for("the grounds after one click on the %s's Cancel" % name, lambda r: border_box(r, edge) is None and
             button_centre(r, colour) is not None, 90, "%s-closed-%s" % (label, name.replace(" ", "-")))
    print("%s: one click on Cancel closed the %s" % (label, name), flush=True)


start_session()
busy = None
try:
    started = time.time()
    walk_to_grounds(presentation_next)
    window = (0, 0, SCREEN_W, SCREEN_H)
    print("the career started and saved after %.0f s" % (time.time() - started), flush=True)

    # One core of the test's own, shared by btv's every thread and a busy loop.
    core = max(os.sched_getaffinity(0))
    busy = subprocess.Popen([sys.executable, "-c", "import os\nos.sched_setaffinity(0, {%d})\nwhile True: pass" %
                             core])
    subprocess.run(["taskset", "-a", "-p", "-c", str(core), str(btv.pid)], check=True, capture_output=True)
    time.sleep(3)
    fps = frame_rate()
    print("btv draws %.1f frames a second on core %d beside a busy loop" % (fps, core), flush=True)
    for name in ("market", "competitions"):
        open_and_close(name, "slow")
    busy.kill()
    busy.wait()
    busy = None

    # The window resized by hand: the HUD's time buttons are drawn along its top right, and still are once the
    # newspaper opened and closed there.
    wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Btv"], env=env, capture_output=True,
                         text=True).stdout.split()[0]
    xdo("windowsize", wid, str(RESIZED[0]), str(RESIZED[1]))
    wait_window(RESIZED, 60)
    rest_pointer()
    rows = wait_for("the HUD in the resized window", lambda r: len(hud_buttons(r)) >= 5, 120, "resized-grounds")
    before = hud_buttons(rows)
    print("resized to %dx%d at %s: the HUD shows %d time buttons at %s" % (RESIZED + (window[:2], len(before),
                                                                            before)), flush=True)
    open_and_close("newspaper", "resized")
    rows = wait_for("the HUD after the newspaper", lambda r: len(hud_buttons(r)) >= len(before), 60,
                    "resized-after-newspaper")
    after = hud_buttons(rows)
    if len(after) < len(before) or any(abs(a - b) > 3 for a, b in zip(before, after)):
        fail("the HUD's buttons were %s before the newspaper and are %s after it" % (before, after))
    print("the HUD's %d buttons stand where they stood after the newspaper closed" % len(after), flush=True)
    errors = [line for line in open(log.name, errors="replace") if "btv: " in line and "error" in line.lower()]
    if errors:
        fail("error lines in btv's output: %s" % errors[:5])
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
except BaseException:
    if busy:
        busy.kill()
    kill_session()
    raise
