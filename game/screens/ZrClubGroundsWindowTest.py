# ZrClubGroundsWindowTest: the club grounds as a person uses them, in a window of an X server of the test's own. A new
# career (New game, a name, the nation, the second division's third club, Confirm) leads through the players
# presentation (Escape) into the grounds, which open on the row of buildings with a button over each. The pointer
# clicks the market's button, where it stands on the screen (its frame's colour of the generated strip): the camera
# flies to the building and the market shows (its pitch and its selected tab in their style colours); its Cancel
# button closes it and the grounds show again with the button. Screenshots go into the build tree as PNG files.
# python3 ZrClubGroundsWindowTest.py BTV WORLD GAMEDATA WORK [WIDTHxHEIGHT]   (the window's size, 1280x720 by default)
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = (int(v) for v in (sys.argv[5] if len(sys.argv) > 5 else "1280x720").split("x"))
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


def market_frame():
    """The market button's frame of the building-button strip: its setting's value in the code."""
    code = open(os.path.join(SOURCE, "screens", "club", "ZrGuiInterfaceBuildingIcons.cpp")).read()
    match = re.search(r'"ZR_GUI_MI_WORLD_ICON_MARKET", ZrSettings::CATEGORY_TUNABLE, (\d+)\)', code)
    if not match:
        fail("no market frame setting")
    return int(match.group(1))


def pixels_of(rows, colour, tolerance=3, top=0):
    return [(x, y) for y in range(top, len(rows), 2) for x in range(0, len(rows[y]), 2)
            if close(rows[y][x], colour, tolerance)]


def centre(points):
    return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))


start_session()

try:
    started = time.time()
    # The road of a new career, as the main-menu test walks it.
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240)
    time.sleep(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "NewGameBtn", "Button", ("fill", "over")), 60)
    time.sleep(2)
    click("NewGameBtn")
    wait_for("name page", lambda r: shows(r, "nameSelectText", "TextInput"), 30)
    click("nameSelectText")
    time.sleep(1)
    xdo("type", "--delay", "80", "Ann Example")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20)
    click("confirmButton")
    wait_for("nation page", lambda r: shows(r, "nationRadioButton2", "Button"), 30)
    time.sleep(1)
    click("confirmButton")
    wait_for("club page", lambda r: shows(r, "team1", "Button"), 30)
    click("divisionRightBtn")
    time.sleep(1)
    click("team3")
    wait_for("third club chosen", lambda r: shows(r, "team3", "CheckMark", ("fill",), 12), 20)
    click("confirmButton")
    wait_for("team hub", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30)
    time.sleep(1)
    click("customizeConfirmBtn")
    time.sleep(2)
    if shows(shot("hub-confirmed"), "popupConfirmBtn", "Button"):
        click("popupConfirmBtn")

    def saves():
        return [folder for folder, _, files in os.walk(os.path.join(WORK, "home"))
                if re.search(r"Save[0-9]+$", folder) and "4135FBA4.DAT" in files]

    # The players presentation: Escape leaves it (again while it loads) until the first save is written.
    deadline = time.time() + 240
    while not saves():
        if btv.poll() is not None:
            fail("btv ended with %d before the grounds; see %s" % (btv.returncode, log.name))
        if time.time() > deadline:
            fail("no first save within 240 s (last shot in %s)" % WORK)
        xdo("mousemove", "640", "200")
        xdo("key", "Escape")
        time.sleep(3)
    print("the career started and saved after %.0f s" % (time.time() - started), flush=True)

    # The grounds open on their buildings: the market's button shows in its frame's colour.
    frame = market_frame()
    button = flag_centres(os.path.join(WORLD, "Flash", "Strips", "BuildingButton.dds"))[frame]
    pitch = market_style("Pitch", "fill")
    tab = market_style("Button", "selected")
    fill = market_style("Button", "fill")
    rows = wait_for("the market's button over the grounds", lambda r: len(pixels_of(r, button)) >= 300, 120,
                    "grounds")
    time.sleep(3)
    rows = shot("grounds")
    spot = pixels_of(rows, button)
    if len(spot) < 300:
        fail("the market's button did not stay in view (%d pixels of %s)" % (len(spot), button))
    if len(pixels_of(rows, pitch)) > 500:
        fail("the market's pitch colour shows before the market opened")
    target = centre(spot)
    print("the grounds show the market's button (frame %d) at %s" % (frame, target), flush=True)

    # The click on the button opens the market: its pitch and its selected tab in their style colours.
    xdo("mousemove", str(target[0]), str(target[1]))
    time.sleep(1)
    xdo("click", "1")

    def market_shown(r):
        return len(pixels_of(r, pitch)) >= 5000 and len(pixels_of(r, tab)) >= 200

    rows = wait_for("the market", market_shown, 60, "market")
    time.sleep(2)
    rows = shot("market")
    if not market_shown(rows):
        fail("the market did not stay")
    print("the market shows: %d pitch and %d tab pixels" % (len(pixels_of(rows, pitch)), len(pixels_of(rows, tab))),
          flush=True)

    # Its Cancel button: the rightmost button on the row of the tabs.
    tab_row = centre(pixels_of(rows, tab))[1]
    on_row = [x for x in range(0, SCREEN_W) if close(rows[tab_row][x], fill, 3)]
    if not on_row:
        fail("no button on the tabs' row %d" % tab_row)
    right = max(on_row)
    left = right
    while left - 1 in on_row or left - 2 in on_row:
        left -= 1
    xdo("mousemove", str((left + right) // 2), str(tab_row))
    time.sleep(1)
    xdo("click", "1")
    rows = wait_for("the grounds again", lambda r: len(pixels_of(r, pitch)) < 500 and len(pixels_of(r, button)) >= 300,
                    60, "grounds-again")
    print("Cancel closed the market; the grounds and the button show again", flush=True)

    end_session()
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
finally:
    if btv.poll() is None:
        btv.kill()
        btv.wait()
    xvfb.terminate()
    xvfb.wait()
