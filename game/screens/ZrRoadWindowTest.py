# ZrRoadWindowTest: the management game's road as a person walks it, in a window of an X server of the test's own.
# A new career reaches the club grounds; the market opens by its building's button, and on its Inbound tab a purchase
# wish for a regular defender is recorded through its widgets (a role, three skills, Regular, the buy box); Cancel
# closes it. The HUD's phase-skip key (N) then ends days until the transfer window has bought a player: the new
# players' presentation shows, and Escape leaves it. After the next save btv quits; a fresh btv loads that slot through
# the main menu's load page and the club grounds show again. The world is the build's, played with its first summer
# window open (the career starts inside it), its match days simulated between club days and its window check at a
# club day's 9:00 start (the bundled 8:00 check is put off to a next morning that no played day reaches), so that the
# phase skips reach the window within minutes. Screenshots go into the build tree as PNG files.
# python3 ZrRoadWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

market_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiMarket.gfx")
pages_career_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiMainMenuCareerPages.gfx")


def gfx_style(gfx, style, key):
    match = re.search(r'<style name="%s"[^>]*?\b%s="#([0-9A-Fa-f]{6})' % (style, key), open(gfx).read())
    if not match:
        fail("no %s colour for the style %s of %s" % (key, style, gfx))
    return tuple(int(match.group(1)[i:i + 2], 16) for i in (0, 2, 4))


def pixels_of(rows, colour, tolerance=3, top=0):
    return [(x, y) for y in range(top, len(rows), 2) for x in range(0, len(rows[y]), 2)
            if close(rows[y][x], colour, tolerance)]


def bounds(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def centre(points):
    return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))


def building_button(setting):
    """The colour of a building's button: its frame of the generated strip, by the frame's setting in the code."""
    code = open(os.path.join(SOURCE, "screens", "club", "ZrGuiInterfaceBuildingIcons.cpp")).read()
    match = re.search(r'"%s", ZrSettings::CATEGORY_TUNABLE, (\d+)\)' % setting, code)
    if not match:
        fail("no frame setting %s" % setting)
    return flag_centres(os.path.join(WORLD, "Flash", "Strips", "BuildingButton.dds"))[int(match.group(1))]


def press_point(point, pause=1.0):
    xdo("mousemove", str(point[0]), str(point[1]))
    time.sleep(0.5)
    xdo("click", "1")
    time.sleep(pause)


def open_building(setting, name, shown, seconds=60):
    """A click on the building's button where it stands; waits until the screen shows (shown(rows))."""
    colour = building_button(setting)
    rows = wait_for("the %s button over the grounds" % name, lambda r: len(pixels_of(r, colour)) >= 200, 120,
                    "grounds-" + name)
    press_point(centre(pixels_of(rows, colour)))
    return wait_for("the %s screen" % name, shown, seconds, name)


class Panel:
    """A 3D panel's stage seen from its camera, placed by a rectangle of the stage found on the screen (its left, top
    and right edges: the panel may reach below the screen): stage points map to screen points by one scale and an
    offset (the camera stands level with the panel's centre)."""

    def __init__(self, gfx, name, found):
        x, y, w, h = layout_rect(gfx, name)
        left, top, right, _ = found
        self.gfx = gfx
        self.sx = self.sy = (right - left) / w
        self.ox, self.oy = left - x * self.sx, top - y * self.sy

    def ink(self, rows, name, colour):
        """The pixels of the node's rectangle near the colour (text drawn in it)."""
        left, top = self.point(name, 0, 0)
        right, bottom = self.point(name, 1, 1)
        return sum(1 for y in range(top, min(bottom, len(rows))) for x in range(left, right)
                   if close(rows[y][x], colour, 60))

    def point(self, name, fx=0.5, fy=0.5):
        x, y, w, h = layout_rect(self.gfx, name)
        return int(round(self.ox + (x + w * fx) * self.sx)), int(round(self.oy + (y + h * fy) * self.sy))


SETTINGS = {"ZR_SIMULATION_DISABLE_FIRST_TANSFER_MARKET": ("bool", "false"),
            "ZR_GAME_PLAYGROUND_SKIP_MATCHES": ("bool", "true")}


def window_check_at_nine(world):
    path = os.path.join(world, "Scripts", "Gameplay", "Events", "ClubCalendar.xml")
    text = open(path).read()
    changed = re.sub(r'(ScriptFunction="OnTransferWindowCheck"/>\s*<TriggerDate [^>]*Hour=")8(")', r"\g<1>9\2", text)
    if changed == text:
        fail("no 8:00 window check in %s" % path)
    open(path, "w").write(changed)


start_session(settings=SETTINGS, prepare=window_check_at_nine)
try:
    started = time.time()
    walk_to_grounds()
    print("the career started and saved after %.0f s" % (time.time() - started), flush=True)

    # The market by its button: its pitch shows in the pitch style's colour.
    pitch = gfx_style(market_gfx, "Pitch", "fill")
    rows = open_building("ZR_GUI_MI_WORLD_ICON_MARKET", "market", lambda r: len(pixels_of(r, pitch)) >= 3000)
    time.sleep(3)
    rows = shot("market")
    # The market's window is placed by its opaque border (the fill lets the grounds through).
    edge = gfx_style(market_gfx, "Back", "border")
    border = [(x, y) for y in range(len(rows)) for x in range(len(rows[y])) if close(rows[y][x], edge, 6)]
    if len(border) < 500:
        fail("the market's window border does not show (%d pixels)" % len(border))
    market = Panel(market_gfx, "Market", bounds(border))
    print("the market shows; its stage scales by %.3f x %.3f" % (market.sx, market.sy), flush=True)

    # The wish: the Buy tab, the roles list's third row (the centre back after the goalkeeper and the sweeper: the
    # list's rows stand 28 stage pixels apart), three skills, Regular, the buy box. The wish list's first row then
    # holds the wish's role.
    cell = gfx_style(market_gfx, "Cell", "text")
    press_point(market.point("InboundTabBtn"), 2)
    rows = shot("inbound")
    x, y, w, h = layout_rect(market_gfx, "RolesScrollingList")
    press_point(market.point("RolesScrollingList", 0.6, (11 + 2 * 28) / h), 2)
    shot("role")
    for attribute in ("attribute1", "attribute4", "attribute10"):
        press_point(market.point(attribute), 1)
    press_point(market.point("RegularButton"), 1)
    shot("skills")
    press_point(market.point("buyButton"), 2)
    rows = shot("wished")
    ink = market.ink(rows, "rolePlayer1", cell)
    # The cell's ink shrinks with the panel's scale on screen; an empty cell has none.
    if ink < max(6, 15 * market.sx * market.sy):
        fail("the wish list's first row stays empty after the buy box (%d ink pixels)" % ink)
    print("the wish list's first row holds the wish (%d ink pixels)" % ink, flush=True)
    press_point(market.point("Cancel"), 3)
    rows = wait_for("the grounds again", lambda r: len(pixels_of(r, pitch)) < 500, 60, "market-closed")
    print("a wish was recorded and the market closed", flush=True)

    # Days end by the phase-skip key until the new players' presentation shows (the window bought).
    x, y, w, h = layout_rect(presentation_gfx, "quitButton")
    scale = SCREEN_H / STAGE_H
    quit_point = (int(round((x + 4) * scale)), int(round(SCREEN_H - (160 - y - h / 2) * scale)))
    quit_colours = style_colours("Button")

    def presentation(r):
        return any(close(r[quit_point[1]][quit_point[0]], quit_colours[s]) for s in ("fill", "over"))

    deadline = time.time() + 420
    skips = tips = 0
    while True:
        if btv.poll() is not None:
            fail("btv ended with %d while the days ran; see %s" % (btv.returncode, log.name))
        rows = shot("day")
        if presentation(rows):
            break
        if tip_shown(rows):
            tips += 1
            close_tip()
            time.sleep(2)
            continue
        if time.time() > deadline:
            fail("no new players' presentation after %d phase skips" % skips)
        xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 4))
        press("n")
        skips += 1
        time.sleep(4)
    print("the window bought: the new players' presentation shows after %d phase skips (%d tips closed)" %
          (skips, tips), flush=True)
    before = {f: os.path.getmtime(os.path.join(d, f)) for d in saves() for f in os.listdir(d)}
    time.sleep(2)
    press("Escape")
    wait_for("the grounds and a new save", lambda r: not presentation(r) and
             any(os.path.getmtime(os.path.join(d, f)) != before.get(f) for d in saves() for f in os.listdir(d)),
             240, "after-presentation")
    stop_btv()
    print("btv quit after the save", flush=True)

    # A fresh btv: the load page's first slot.
    start_btv()
    wait_for("main menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 240, "main-menu-again")
    time.sleep(2)
    click("LoadBtn")
    # The newest save is the page's first row (its right end in the button colours: its left end holds the logo).
    x, y, w, h = layout_rect(pages_career_gfx, "loadButton1")
    slot = to_screen(x + w / 2, y + h / 2)
    edge = to_screen(x + w - 10, y + h / 2)
    rows = wait_for("the load page", lambda r: any(close(r[edge[1]][edge[0]], style_colours("Button")[s])
                                                   for s in ("fill", "over", "selected")), 30, "load-page")
    press_point(slot, 2)
    shot("slot-chosen")
    click("confirmButton")
    # The loaded day's grounds: the load page gone, the HUD's play button drawn (its layout is in screen pixels), or
    # the day's first tip over them, which its Close gives back.
    hud_gfx = os.path.join(GAMEDATA, "Flash", "GuiHUDPhaseControl.gfx")
    px, py, pw, ph = layout_rect(hud_gfx, "PlayBtn")
    play = (int(px + 4), int(py + ph / 2))
    colours = style_colours("Button")

    def loaded(r):
        on_page = any(close(r[edge[1]][edge[0]], colours[s]) for s in ("fill", "over", "selected"))
        return not on_page and (tip_shown(r) or any(close(r[play[1]][play[0]], c) for c in colours.values()))

    rows = wait_for("the grounds of the loaded slot", loaded, 240, "loaded")
    if tip_shown(rows):
        close_tip()
        wait_for("the HUD after the tip", lambda r: not tip_shown(r) and loaded(r), 60, "loaded-tip-closed")
    time.sleep(3)
    shot("loaded-grounds")
    print("the slot loaded through the load page", flush=True)
    stop_btv()
    end_session()
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
finally:
    kill_session()
