# ZrClubGroundsWindowTest: the club grounds as a person uses them, in a window of an X server of the test's own. A new
# career (New game, a name, the nation, the second division's third club, Confirm) leads through the players
# presentation (Escape; the first save holds a presentation picture baked in the window: its frame and a scene inside
# it) into the grounds, which open on the row of buildings with a button over each, a tenth of the
# window tall. The pointer clicks the club information's, the competitions' and the market's buttons in turn, where
# they stand on the screen (their frames' colours of the generated strip): the camera flies to the building and the
# screen's panel shows whole inside the window with no button drawn over it (the market also shows its pitch and its
# selected tab in their style colours); the panel's Cancel button closes it and the grounds show again with the
# buttons where they stood before. Builds that count GL calls report every tenth frame's: a standing panel's frames
# and every reported frame of the road send GL no redundant state call. Screenshots go into the build tree as PNG
# files. With "dx10" the same road runs on the Direct3D 10 renderer (its manager's own gamma line, no fall-back).
# python3 ZrClubGroundsWindowTest.py BTV WORLD GAMEDATA WORK [WIDTHxHEIGHT] [dx10]
#   (the window's size, 1280x720 by default)
import os
import re
import struct
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SIZE = [a for a in sys.argv[5:] if re.fullmatch(r"[0-9]+x[0-9]+", a)]
SCREEN_W, SCREEN_H = (int(v) for v in (SIZE[0] if SIZE else "1280x720").split("x"))
DIRECT3D10 = "dx10" in sys.argv[5:]
STAGE_W, STAGE_H = 1024, 576
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())


def to_screen(x, y):
    # The stage is fitted into the window and centred in it (a 4:3 window bands it above and below).
    scale = min(SCREEN_W / STAGE_W, SCREEN_H / STAGE_H)
    return (int(round((SCREEN_W - STAGE_W * scale) / 2 + x * scale)),
            int(round((SCREEN_H - STAGE_H * scale) / 2 + y * scale)))


market_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiMarket.gfx")


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def market_style(style, key):
    match = re.search(r'<style name="%s"[^>]*?\b%s="#([0-9A-Fa-f]{6})' % (style, key), open(market_gfx).read())
    if not match:
        fail("no %s colour for the market's style %s" % (key, style))
    return hex_colour(match.group(1))


def dxt1_texel(data, x, y):
    """The (r, g, b) of texel (x, y) of a DXT1 picture's first level, decoded as the format defines it."""
    width = struct.unpack("<I", data[16:20])[0]
    block = 128 + ((y // 4) * ((width + 3) // 4) + x // 4) * 8
    c0, c1, bits = struct.unpack("<HHI", data[block:block + 8])

    def rgb(c):
        return ((c >> 11) * 255 // 31, ((c >> 5) & 63) * 255 // 63, (c & 31) * 255 // 31)
    a, b = rgb(c0), rgb(c1)
    palette = [a, b] + ([tuple((2 * p + q) // 3 for p, q in zip(a, b)), tuple((p + 2 * q) // 3 for p, q in zip(a, b))]
                        if c0 > c1 else [tuple((p + q) // 2 for p, q in zip(a, b)), (0, 0, 0)])
    return palette[(bits >> (2 * ((y % 4) * 4 + x % 4))) & 3]


def check_presentation_picture(slot):
    """A presentation picture of the first save, baked in this window's renderer: 1920 x 1200, the template's frame
    just outside the scene's box (321, 241, 1280 x 720) darker than the template beside it, and inside the box a
    scene, neither one flat colour nor the engine's missing-texture magenta."""
    names = sorted(f for f in os.listdir(slot) if re.fullmatch(r"P[0-9A-F]+\.DDS", f))
    if not names:
        fail("the first save %s holds no presentation picture" % slot)
    data = open(os.path.join(slot, names[0]), "rb").read()
    if data[:4] != b"DDS " or data[84:88] != b"DXT1" or struct.unpack("<II", data[12:20]) != (1200, 1920):
        fail("the presentation picture %s is not a 1920 x 1200 DXT1 picture" % names[0])
    if 3 * sum(dxt1_texel(data, 310, 600)) > 2.25 * sum(dxt1_texel(data, 100, 100)):
        fail("the presentation picture %s shows no frame round its scene" % names[0])
    sums = [sum(dxt1_texel(data, x, y)) for y in range(245, 961, 16) for x in range(325, 1601, 16)]
    magenta = [(x, y) for y in range(245, 961, 16) for x in range(325, 1601, 16)
               if (lambda t: t[0] > 180 and t[1] < 80 and t[2] > 180)(dxt1_texel(data, x, y))]
    if max(sums) - min(sums) < 90 or magenta:
        fail("the presentation picture %s holds no scene (sums %d to %d, magenta at %s)" %
             (names[0], min(sums), max(sums), magenta[:4]))
    print("the presentation picture %s is baked: its frame and a scene inside it" % names[0], flush=True)


def frame_setting(name):
    """A building button's frame of the strip: its setting's value in the code."""
    code = open(os.path.join(SOURCE, "screens", "club", "ZrGuiInterfaceBuildingIcons.cpp")).read()
    match = re.search(r'"%s", ZrSettings::CATEGORY_TUNABLE, (\d+)\)' % name, code)
    if not match:
        fail("no frame setting %s" % name)
    return int(match.group(1))


def pixels_of(rows, colour, tolerance=3, top=0):
    return [(x, y) for y in range(top, len(rows), 2) for x in range(0, len(rows[y]), 2)
            if close(rows[y][x], colour, tolerance)]


def centre(points):
    return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))


def gl_reports():
    """The frames' GL call reports btv logged so far (none from builds that do not count GL calls)."""
    log.flush()
    return [line.strip() for line in open(log.name, errors="replace") if line.startswith("gl calls: frame ")]


def redundant_reports(reports):
    return [line for line in reports if not line.endswith(" 0 redundant state calls")]


# Counting builds log every tenth frame's draws, GL calls and redundant state calls.
os.environ["BTV_GL_CALL_REPORT"] = "10"
start_session(settings={"ZR_RENDERER_TYPE": ("ascii", "dx10")} if DIRECT3D10 else None)

try:
    started = time.time()
    # The road of a new career, as the main-menu test walks it.
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240)
    game_wait(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "NewGameBtn", "Button", ("fill", "over")), 60)
    game_wait(2)
    click("NewGameBtn")
    wait_for("name page", lambda r: shows(r, "nameSelectText", "TextInput"), 30)
    click("nameSelectText")
    game_wait(1)
    xdo("type", "--delay", "80", "Ann Example")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20)
    click("confirmButton")
    wait_for("nation page", lambda r: shows(r, "nationRadioButton2", "Button"), 30)
    game_wait(1)
    click("confirmButton")
    wait_for("club page", lambda r: shows(r, "team1", "Button"), 30)
    click("divisionRightBtn")
    game_wait(1)
    click("team3")
    wait_for("third club chosen", lambda r: shows(r, "team3", "CheckMark", ("fill",), 12), 20)
    click("confirmButton")
    wait_for("team hub", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30)
    game_wait(1)
    click("customizeConfirmBtn")
    game_wait(2)
    if shows(shot("hub-confirmed"), "popupConfirmBtn", "Button"):
        click("popupConfirmBtn")

    def saves():
        return [folder for folder, _, files in os.walk(os.path.join(WORK, "home"))
                if re.search(r"Save[0-9]+$", folder) and "4135FBA4.DAT" in files]

    # The players presentation: Escape leaves it (again while it loads) until the first save is written.
    limit = guard(240)
    while not saves():
        if btv.poll() is not None:
            fail("btv ended with %d before the grounds; see %s" % (btv.returncode, log.name))
        if limit.expired():
            fail("no first save (%s; last shot in %s)" % (limit.tell(), WORK))
        xdo("mousemove", "640", "200")
        xdo("key", "Escape")
        game_wait(3)
    print("the career started and saved after %.0f s" % (time.time() - started), flush=True)
    check_presentation_picture(saves()[0])

    # The grounds open on their buildings: the market's button shows in its frame's colour, a tenth of the window tall.
    strip = flag_centres(os.path.join(WORLD, "Flash", "Strips", "BuildingButton.dds"))
    frames = {name: frame_setting(setting) for name, setting in (("club information", "ZR_GUI_MI_WORLD_ICON_CLUB_INFO"),
                                                                 ("competitions", "ZR_GUI_MI_WORLD_ICON_COMPETITIONS"),
                                                                 ("market", "ZR_GUI_MI_WORLD_ICON_MARKET"))}
    button = strip[frames["market"]]
    pitch = market_style("Pitch", "fill")
    tab = market_style("Button", "selected")
    border = market_style("Back", "border")
    least = (SCREEN_H // 10) ** 2 // 8
    # The pointer rests on the ground in front of the buildings: over no button (whose hint would cover the grounds)
    # and away from the window's scrolling edges.
    rest = (SCREEN_W // 2, SCREEN_H * 3 // 4)
    xdo("mousemove", str(rest[0]), str(rest[1]))
    rows = wait_for("the market's button over the grounds", lambda r: len(pixels_of(r, button)) >= least, 120,
                    "grounds")
    game_wait(3)
    rows = shot("grounds")
    spot = pixels_of(rows, button)
    if len(spot) < least:
        fail("the market's button did not stay in view (%d pixels of %s)" % (len(spot), button))
    if len(pixels_of(rows, pitch)) > 500:
        fail("the market's pitch colour shows before the market opened")
    home = centre(spot)
    top, bottom = home[1], home[1]
    while top > 0 and close(rows[top - 1][home[0]], button):
        top -= 1
    while bottom + 1 < SCREEN_H and close(rows[bottom + 1][home[0]], button):
        bottom += 1
    tall = bottom - top + 1
    if not 0.08 * SCREEN_H <= tall <= 0.12 * SCREEN_H:
        fail("the market's button is %d pixels tall in a %d-pixel window (a tenth of it expected)" % (tall, SCREEN_H))
    print("the grounds show the market's button (frame %d) at %s, %d pixels tall" % (frames["market"], home, tall),
          flush=True)

    def button_centre(rows, frame):
        """The centre of the button of the frame: its colour's widest run across a row (the buttons' edges may share
        the colour, but they are narrow)."""
        colour, best = strip[frame], None
        for y in range(0, len(rows), 2):
            x = 0
            while x < SCREEN_W:
                if close(rows[y][x], colour):
                    begin = x
                    while x < SCREEN_W and close(rows[y][x], colour):
                        x += 1
                    if best is None or x - begin > best[0]:
                        best = (x - begin, (begin + x) // 2, y)
                x += 1
        if best is None or best[0] < SCREEN_H // 20:
            fail("no button of frame %d on the grounds" % frame)
        # The column's run through that row (another button above may show the colour in the same column).
        x, top, bottom = best[1], best[2], best[2]
        while top > 0 and close(rows[top - 1][x], colour):
            top -= 1
        while bottom + 1 < SCREEN_H and close(rows[bottom + 1][x], colour):
            bottom += 1
        return x, (top + bottom) // 2

    def panel_box(rows):
        """The panel's rectangle on the screen from its window's border colour: (left, top, right, bottom), or None."""
        points = pixels_of(rows, border, 6)
        if len(points) < 200:
            return None
        return (min(p[0] for p in points), min(p[1] for p in points), max(p[0] for p in points),
                max(p[1] for p in points))

    def open_panel(name, gfx, shown=None):
        """The building's button clicked where it stands; its screen's panel shows whole in the window with no
        button over it (and what shown checks); its Cancel closes it and the grounds come back with the market's
        button where it stood."""
        rows = shot("before-" + name.replace(" ", "-"))
        target = button_centre(rows, frames[name])
        print("the %s button (frame %d) stands at %s" % (name, frames[name], target), flush=True)
        xdo("mousemove", str(target[0]), str(target[1]))
        game_wait(1)
        xdo("click", "1")
        rows = wait_for(name, lambda r: panel_box(r) is not None and (shown is None or shown(r)), 60,
                        name.replace(" ", "-"))
        # The flight ends and the panel stands still.
        game_wait(3)
        rows = shot(name.replace(" ", "-"))
        box = panel_box(rows)
        if box is None:
            fail("the %s panel did not stay" % name)
        left, top, right, bottom = box
        if left < 4 or top < 4 or right > SCREEN_W - 5 or bottom > SCREEN_H - 5:
            fail("the %s panel %s is not wholly inside the %dx%d window" % (name, box, SCREEN_W, SCREEN_H))
        if right - left < SCREEN_W // 2:
            fail("the %s panel %s is less than half the window wide" % (name, box))
        # A button over the panel (72 pixels square) would show hundreds of its colour's samples; the panel's own
        # shading a few, and a formation marker of the market's field (a 20-pixel square of a strip frame in the
        # same colours, as a weak position's marker is) a few dozen.
        over = [f for f in range(2, 12) if sum(close(rows[y][x], strip[f]) for y in range(top, bottom, 3)
                                               for x in range(left, right, 3)) > 120]
        if over:
            fail("the buttons of frames %s draw over the %s panel" % (over, name))
        if shown is not None and not shown(rows):
            fail("the %s did not stay" % name)
        print("the %s panel shows whole at %s" % (name, box), flush=True)
        # The standing panel's frames over the grounds send GL only what it does not hold already.
        before = len(gl_reports())
        if before:
            limit = guard(60)
            while len(gl_reports()) < before + 2 and not limit.expired():
                time.sleep(0.5)
            standing = gl_reports()[before:]
            if len(standing) < 2:
                fail("btv reported %d frames of the standing %s panel in %s" % (len(standing), name, limit.tell()))
            if redundant_reports(standing):
                fail("the standing %s panel's frames sent redundant GL state calls: %s" %
                     (name, "; ".join(redundant_reports(standing)[:3])))
            print("the %s panel's frames send no redundant GL state call: %s" % (name, standing[-1]), flush=True)
        # Its Cancel button, placed on the panel as the movie places it on its stage.
        path = os.path.join(GAMEDATA, "Flash", gfx)
        stage = re.search(r'<movie width="(\d+)" height="(\d+)"', open(path).read())
        cx, cy, cw, ch = layout_rect(path, "Cancel")
        x = int(left + (cx + cw / 2) / float(stage.group(1)) * (right - left))
        y = int(top + (cy + ch / 2) / float(stage.group(2)) * (bottom - top))
        xdo("mousemove", str(x), str(y))
        game_wait(1)
        xdo("click", "1")
        game_wait(1)
        xdo("mousemove", str(rest[0]), str(rest[1]))
        wait_for("the grounds after the %s" % name, lambda r: panel_box(r) is None and len(pixels_of(r, pitch)) < 500
                 and len(pixels_of(r, button)) >= least, 60, "after-" + name.replace(" ", "-"))
        game_wait(3)
        rows = shot("after-" + name.replace(" ", "-"))
        back = centre(pixels_of(rows, button))
        if abs(back[0] - home[0]) > 2 or abs(back[1] - home[1]) > 2:
            fail("after the %s the camera came back elsewhere: the market's button at %s, before at %s" %
                 (name, back, home))
        print("Cancel closed the %s; the camera came back where it was" % name, flush=True)

    def market_shown(r):
        return len(pixels_of(r, pitch)) >= 5000 and len(pixels_of(r, tab)) >= 200

    open_panel("club information", "GuiClubInformation.gfx")
    open_panel("competitions", "ZrGuiCompetitions.gfx")
    open_panel("market", "ZrGuiMarket.gfx", market_shown)

    end_session()
    # No reported frame of the whole road, the presentation's and the panels' flights too, sent GL a redundant call.
    reports = gl_reports()
    if redundant_reports(reports):
        fail("frames with redundant GL state calls: %s" % "; ".join(redundant_reports(reports)[:3]))
    print("%d frames reported, none with a redundant GL state call" % len(reports), flush=True)
    if DIRECT3D10:
        text = open(log.name, errors="replace").read()
        if "ZrRendererManagerDx10::ApplyGamma not implemented yet" not in text or "running Direct3D 9" in text:
            fail("btv did not run on Direct3D 10; see %s" % log.name)
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
finally:
    kill_session()
