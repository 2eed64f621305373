# ZrRoadWindowTest: the management game's road as a person walks it, in a window of an X server of the test's own,
# driven only by the pointer and the keys. A new career reaches the club grounds. On its first day the person opens club
# information (its first row: the lowest shirt number and his name), the competitions (their table), the newspaper and
# the market by their buttons, each panel where its volume seen from its camera puts it, and closes each by its Cancel;
# on the market's Buy tab a purchase wish for a regular defender is recorded (a role, three skills, Regular, the buy
# box) and on its Sell tab, sorted by name, the first player is marked for sale. The HUD's phase-skip key (N) then ends
# days, each saved, a match day between them skipped on its pre-match panel (and simulated), until the transfer window
# has bought: the new players' presentation shows and Escape leaves it. The day's save has the wished defender in the
# user's club with a number of his own, no longer in his former club, and the marked player gone. On that day the
# competitions show a table the match changed, the infirmary's button opens the injury list (and a row, when a player is
# hurt, his details), and club information lists the bought defender. The in-game menu's quit ends btv with 0; a fresh
# btv loads the slot through the main menu's load page: the save untouched, the HUD's date the same and club information
# again with the bought defender. Club information's pixels: its frame's bounds where the level's "ClubInfoPanelVolume"
# seen from "ClubInfoPanelCamera" puts them, the flat end of its Cancel in the button style's fill within 2/255, and a
# row's number and name cells each as wide as FreeType inks the text at the list style's size projected by the panel's
# scale (+-1 px). The world is the build's, played with its first summer window open (the career starts inside it), its
# match days simulated between club days and its window check at a club day's 9:00 start (the bundled 8:00 check is put
# off to a next morning that no played day reaches), so that the road takes minutes. btv starts with a seed of the
# walk's own, so that its generators (the window's among them) draw alike in every run. Screenshots go into the build
# tree as PNG files.
# python3 ZrRoadWindowTest.py BTV WORLD GAMEDATA WORK
import math
import os
import re
import shutil
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ZRDB = os.path.join(os.path.dirname(BTV), "zrdb")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

flash = os.path.join(GAMEDATA, "Flash")
market_gfx = os.path.join(flash, "ZrGuiMarket.gfx")
club_gfx = os.path.join(flash, "GuiClubInformation.gfx")
competitions_gfx = os.path.join(flash, "ZrGuiCompetitions.gfx")
newspaper_gfx = os.path.join(flash, "ZrGuiNewspaper.gfx")
injuries_gfx = os.path.join(flash, "ZrGuiInjuryList.gfx")
details_gfx = os.path.join(flash, "ZrGuiInjuryDetails.gfx")
pages_career_gfx = os.path.join(flash, "ZrGuiMainMenuCareerPages.gfx")
level_xml = os.path.join(GAMEDATA, "Level", "Playground_Riverside", "Playground_Riverside.xml")
DEFENDER_LINE = 1
SEED = 5
# The scrolling lists' rows stand this many stage pixels apart.
ROW_H = 28


def pixels_of(rows, colour, tolerance=3, top=0):
    return [(x, y) for y in range(top, len(rows), 2) for x in range(0, len(rows[y]), 2)
            if close(rows[y][x], colour, tolerance)]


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
    """A click where a person clicks: the pointer moved there and read, the click, then a few frames (more for a
    longer pause: a tab that fills its list), so that a slow frame (a list built at once) has drawn its answer."""
    xdo("mousemove", str(point[0]), str(point[1]))
    settle(frames=2)
    xdo("click", "1")
    settle(frames=3 if pause < 2 else 5)


def rest_pointer():
    # On the ground in front of the buildings: over no button and away from the window's scrolling edges.
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H * 3 // 4))


def level_translation(name):
    match = re.search(r'name="%s"><translation value="([-0-9. ]+)"' % name, open(level_xml).read())
    if not match:
        fail("no %s in %s" % (name, level_xml))
    return [float(v) for v in match.group(1).split()]


def projected_panel(volume, camera, layout):
    """Where a 3D panel stands on the screen: it hangs by its top edge's middle from the volume and is seen from
    the camera (which looks north, +y) with the level screens' vertical field of view: (left, top, right, bottom)."""
    code = open(os.path.join(SOURCE, "game", "screens", "ZrLevelScreen.cpp")).read()
    fov = float(re.search(r'"ZR_LEVEL_SCREEN_CAMERA_FOVY", ZrSettings::CATEGORY_TUNABLE, ([0-9.]+)f\)', code).group(1))
    size = re.search(r'class="ZrGuiMovie3D"[^>]*width="([0-9.]+)" height="([0-9.]+)"', open(layout).read())
    width, height = float(size.group(1)), float(size.group(2))
    v, c = level_translation(volume), level_translation(camera)
    depth = v[1] - c[1]
    focal = (SCREEN_H / 2) / math.tan(math.radians(fov) / 2)

    def x(world):
        return SCREEN_W / 2 + focal * (world - c[0]) / depth

    def y(world):
        return SCREEN_H / 2 - focal * (world - c[2]) / depth

    return x(v[0] - width / 2), y(v[2]), x(v[0] + width / 2), y(v[2] - height)


class Panel:
    """A 3D panel's stage mapped onto its rectangle of the screen by one scale (the stage and the panel share an
    aspect)."""

    def __init__(self, gfx, box):
        stage = re.search(r'<movie width="(\d+)" height="(\d+)"', open(gfx).read())
        self.gfx = gfx
        self.box = box
        self.scale = (box[2] - box[0]) / float(stage.group(1))
        self.ox, self.oy = box[0], box[1]

    def point(self, name, fx=0.5, fy=0.5):
        x, y, w, h = layout_rect(self.gfx, name)
        return int(round(self.ox + (x + w * fx) * self.scale)), int(round(self.oy + (y + h * fy) * self.scale))

    def rect(self, name):
        x, y, w, h = layout_rect(self.gfx, name)
        return (int(round(self.ox + x * self.scale)), int(round(self.oy + y * self.scale)),
                int(round(self.ox + (x + w) * self.scale)), int(round(self.oy + (y + h) * self.scale)))

    def ink(self, rows, name, colour, tolerance=60):
        """The pixels of the node's rectangle near the colour (text drawn in it)."""
        left, top, right, bottom = self.rect(name)
        return sum(1 for y in range(top, min(bottom, len(rows))) for x in range(left, right)
                   if close(rows[y][x], colour, tolerance))


def border_box(rows, colour, within=None):
    """The bounds of the pixels in the border colour (a panel's frame), or None when too few show."""
    left, top, right, bottom = within or (0, 0, SCREEN_W, SCREEN_H)
    points = [(x, y) for y in range(max(0, top), min(SCREEN_H, bottom)) for x in range(max(0, left), min(SCREEN_W, right))
              if close(rows[y][x], colour, 6)]
    if len(points) < 400:
        return None
    return min(p[0] for p in points), min(p[1] for p in points), max(p[0] for p in points), max(p[1] for p in points)


SCREENS = {
    # name: (button frame setting, movie, layout, volume, camera)
    "club information": ("ZR_GUI_MI_WORLD_ICON_CLUB_INFO", club_gfx, "GuiClubInformation.xml", "ClubInfoPanelVolume",
                         "ClubInfoPanelCamera"),
    "competitions": ("ZR_GUI_MI_WORLD_ICON_COMPETITIONS", competitions_gfx, "ZrGuiCompetitions.xml",
                     "CompetitionPanelVolume", "ClubInfoPanelCamera"),
    "newspaper": ("ZR_GUI_MI_WORLD_ICON_NEWSPAPER", newspaper_gfx, "Newspaper/ZrGuiNewspaper.xml",
                  "NewspaperPanelVolume", "NewspaperPanelCamera"),
    "market": ("ZR_GUI_MI_WORLD_ICON_MARKET", market_gfx, "ZrGuiMarket.xml", "ClubInfoPanelVolume",
               "MarketPanelCamera"),
    "injury list": ("ZR_GUI_MI_WORLD_ICON_INJURIES", injuries_gfx, "ZrGuiInjuryList.xml", "InjuriesListMenu",
                    "InjuryListPanelCamera"),
}


def layout_file(name):
    for folder, _, files in os.walk(os.path.join(flash, "Gui")):
        for f in files:
            if os.path.join(folder, f).replace("\\", "/").endswith("/" + name):
                return os.path.join(folder, f)
    fail("no layout %s" % name)


def open_screen(name):
    """The building's button clicked where it stands on the grounds; the camera flies to the panel, which stands
    where its volume seen from its camera puts it (its frame's bounds within 4 pixels). Answers the panel and the
    settled shot."""
    setting, gfx, layout, volume, camera = SCREENS[name]
    label = name.replace(" ", "-")
    colour = building_button(setting)
    rest_pointer()
    # A tip of the day may show over the grounds at any moment: it is read and closed as a person would.
    while True:
        rows = wait_for("the %s button over the grounds" % name, lambda r: tip_shown(r) or
                        button_centre(r, colour) is not None, 120, "grounds-" + label)
        if not tip_shown(rows):
            break
        close_tip()
        rest_pointer()
    press_point(button_centre(rows, colour))
    rest_pointer()
    expected = projected_panel(volume, camera, layout_file(layout))
    edge = gfx_style(gfx, window_style(gfx), "border")

    def placed(r):
        box = border_box(r, edge)
        return box is not None and all(abs(a - b) <= 4 for a, b in zip(box, expected))

    wait_for("the %s panel at %s" % (name, tuple(int(v) for v in expected)), placed, 60, label)
    # The flight ends and the panel stands still.
    game_wait(2)
    rows = shot(label)
    box = border_box(rows, edge)
    if box is None or not all(abs(a - b) <= 4 for a, b in zip(box, expected)):
        fail("the %s panel did not stay at %s (%s)" % (name, expected, box))
    print("the %s panel shows at %s (projected %s)" % (name, box, tuple(int(round(v)) for v in expected)), flush=True)
    return Panel(gfx, expected), rows


def close_screen(name, panel):
    """The panel's Cancel clicked; its frame goes and the grounds show again with the building's button."""
    label = name.replace(" ", "-")
    edge = gfx_style(panel.gfx, window_style(panel.gfx), "border")
    press_point(panel.point("Cancel"), 1)
    rest_pointer()
    colour = building_button(SCREENS[name][0])
    wait_for("the grounds after the %s" % name, lambda r: border_box(r, edge) is None and
             button_centre(r, colour) is not None, 60, "closed-" + label)
    print("Cancel closed the %s" % name, flush=True)


def ink_points(rows, rect, colour, tolerance=40):
    left, top, right, bottom = rect
    return {(x, y) for y in range(top, bottom) for x in range(left, right) if close(rows[y][x], colour, tolerance)}


# The saves' databases, read through the project's dump tool.
def save_tables(path):
    """The tables of a save's main database (a slot folder or the database file itself)."""
    if os.path.isdir(path):
        path = os.path.join(path, "MAINDB.GDB")
    done = subprocess.run([ZRDB, "dump", path], capture_output=True, text=True)
    if done.returncode != 0:
        fail("zrdb could not dump %s: %s" % (path, done.stderr[-500:]))
    tables, current = {}, None
    for line in done.stdout.splitlines():
        match = re.match(r"table (\w+):", line)
        if match:
            current = tables.setdefault(match.group(1), [])
            continue
        match = re.match(r"\s+row (\d+): (.*)", line)
        if match and current is not None:
            row = dict(re.findall(r'(\w+)=("(?:[^"\\]|\\.)*"|\d{4}-\d\d-\d\d \d\d:\d\d:\d\d|\S+)', match.group(2)))
            # References name a row by its slot ("Players:12").
            row["_slot"] = match.group(1)
            current.append(row)
    return tables


def newest_save():
    folders = saves()
    if not folders:
        fail("no save slot written")
    return max(folders, key=lambda f: os.path.getmtime(os.path.join(f, "4135FBA4.DAT")))


def text_of(value):
    return value[1:-1] if value.startswith('"') else value


def squad_of(tables):
    """The user's club and its players: {player id: row}."""
    club = tables["UserSquads"][0]["pSquad"]
    return club, {r["uPlayerId"]: r for r in tables["Players"] if r["pSquad"] == club}


def full_name(row):
    return "%s %s" % (text_of(row["strFirstName"]), text_of(row["strSurname"]))


def short_name(row):
    first, surname = text_of(row["strFirstName"]), text_of(row["strSurname"])
    return "%s. %s" % (first[0], surname) if first else surname


def footer_bytes(folder):
    return open(os.path.join(folder, "4135FBA4.DAT"), "rb").read()


SETTINGS = {"ZR_SIMULATION_DISABLE_FIRST_TANSFER_MARKET": ("bool", "false"),
            "ZR_GAME_PLAYGROUND_SKIP_MATCHES": ("bool", "true")}


def window_check_at_nine(world):
    path = os.path.join(world, "Scripts", "Gameplay", "Events", "ClubCalendar.xml")
    text = open(path).read()
    changed = re.sub(r'(ScriptFunction="OnTransferWindowCheck"/>\s*<TriggerDate [^>]*Hour=")8(")', r"\g<1>9\2", text)
    if changed == text:
        fail("no 8:00 window check in %s" % path)
    open(path, "w").write(changed)


def table_ink(panel, rows):
    """The text pixels of the competitions' table (its standings list)."""
    return ink_points(rows, panel.rect("StandingsScrollingList"), gfx_style(competitions_gfx, "ListLabel", "text"))


def show_standings(panel):
    press_point(panel.point("StandingsTabButton"), 2)
    rest_pointer()
    game_wait(1)
    return shot("standings")


def hud_date(rows):
    """The text pixels of the HUD's day and month labels (its stage is the window's: its rectangles are pixels)."""
    hud_gfx = os.path.join(flash, "GuiHUDPhaseControl.gfx")
    found = set()
    for name in ("weatherText", "PhaseLabel"):
        x, y, w, h = (int(v) for v in layout_rect(hud_gfx, name))
        found |= ink_points(rows, (x, y, x + w, y + h), gfx_style(hud_gfx, "Body", "text"), 60)
    if len(found) < 50:
        fail("the HUD shows no date (%d ink pixels)" % len(found))
    return found


def bright_columns(rows, rect):
    """The columns of the screen rectangle holding light text: a pixel brighter than the rectangle's own fill, read
    at its right end's middle (where no text reaches), by 30 over the three channels (antialiased edges count)."""
    left, top, right, bottom = rect
    fill = sum(rows[(top + bottom) // 2][right - 2])
    return [c for c in range(left, right) if any(sum(rows[r][c]) > fill + 30 for r in range(top, bottom))]


def club_row(panel, rows, name, number, numbers, what):
    """Club information's squad list (sorted by ascending shirt numbers, its first column's default) holds the
    player's row: its number cell and its name cell each span FreeType's ink width of their text at the size the
    panel's scale projects the list's style to (+-1 px). A row below the list's visible part is brought up by one
    click on the number column, which sorts the list the other way."""
    x, y, w, h = layout_rect(club_gfx, "PlayersScrollingList")
    visible = int(h // ROW_H)
    index = sorted(numbers).index(number)
    if index >= visible:
        press_point(panel.point("Column0"), 2)
        rest_pointer()
        game_wait(1)
        rows = shot("club-sorted")
        index = len(numbers) - 1 - index
    cells = 6
    # The panel's movie is drawn at its stage's size and the panel shows it scaled: the ink projects by its scale.
    size = int(re.search(r'<style name="ListLabel"[^>]*size="(\d+)"', open(club_gfx).read()).group(1))
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    top, bottom = y + index * ROW_H + 2, y + (index + 1) * ROW_H - 2
    for cell, text in ((0, str(number)), (1, name)):
        left, right = x + cell * w / cells + 1, x + (cell + 1) * w / cells - 1
        # The text stands 6 stage pixels off the cell's left edge: the scan starts inside the list's edge line.
        sx0, sy0 = int(panel.ox + left * panel.scale) + 2, int(round(panel.oy + top * panel.scale))
        sx1, sy1 = int(round(panel.ox + right * panel.scale)), int(round(panel.oy + bottom * panel.scale))
        columns = bright_columns(rows, (sx0, sy0, sx1, sy1))
        # Whole pixels: the stage's ink width projected onto the screen, rounded.
        expected = int(round(freetype_ink_width(font, size, text) * panel.scale))
        if not columns:
            fail("%s: club information's row %d shows no %s" % (what, index + 1, text))
        measured = columns[-1] - columns[0] + 1
        if abs(measured - expected) > 1:
            fail("%s: the ink of \"%s\" in row %d spans %d pixels (%d..%d), FreeType's ink at %d px projected by "
                 "%.4f is %d" % (what, text, index + 1, measured, columns[0], columns[-1], size, panel.scale,
                                   expected))
        print("%s: club information's row %d: \"%s\" spans %d pixels, FreeType's ink %d" %
              (what, index + 1, text, measured, expected), flush=True)
    return rows


def club_information_checked(squad, defender, what):
    """Club information opened and checked: its panel where its volume and camera put it, the Cancel button's flat
    left end in the button style's fill within 2/255, and the bought defender's row."""
    panel, rows = open_screen("club information")
    x, y, w, h = layout_rect(club_gfx, "Cancel")
    point = (int(round(panel.ox + (x + 6) * panel.scale)), int(round(panel.oy + (y + h / 2) * panel.scale)))
    fill = gfx_style(club_gfx, "Button", "fill")
    if not close(rows[point[1]][point[0]], fill, 2):
        fail("%s: club information's Cancel is %s at %s, not its fill %s" % (what, rows[point[1]][point[0]], point, fill))
    rows = club_row(panel, rows, full_name(defender), int(defender["uShirtNumber"]),
                    [int(r["uShirtNumber"]) for r in squad.values()], what)
    close_screen("club information", panel)


# A new career draws from the clock unless a seed is given; the walk's seed makes the window buy the same defender
# run after run.
start_session(arguments=("--seed", str(SEED)), settings=SETTINGS, prepare=window_check_at_nine)
try:
    started = time.time()
    walk_to_grounds()
    print("the career started and saved after %.0f s" % (time.time() - started), flush=True)
    start = save_tables(newest_save())
    club, squad_before = squad_of(start)
    print("the user's club %s has %d players" % (club, len(squad_before)), flush=True)

    # Club information: the squad list's first row holds the lowest shirt number's player.
    first = min(squad_before.values(), key=lambda r: int(r["uShirtNumber"]))
    club_information_checked(squad_before, first, "on the first day")

    # The competitions: their table before any match.
    panel, rows = open_screen("competitions")
    table_before = table_ink(panel, show_standings(panel))
    if len(table_before) < 300:
        fail("the competitions' table shows no clubs (%d ink pixels)" % len(table_before))
    close_screen("competitions", panel)

    # The newspaper: its paper and its masthead's ink.
    panel, rows = open_screen("newspaper")
    paper = gfx_style(newspaper_gfx, "Paper", "fill")
    x, y = panel.point("Masthead", 0.02, 0.5)
    if not close(rows[y][x], paper, 6):
        fail("the newspaper's paper is %s at %s, not %s" % (rows[y][x], (x, y), paper))
    masthead = panel.ink(rows, "Masthead", gfx_style(newspaper_gfx, "Masthead", "text"))
    if masthead < 100:
        fail("the newspaper's masthead holds no text (%d ink pixels)" % masthead)
    close_screen("newspaper", panel)

    # The market: the wish (the Buy tab, the roles list's third row, the centre back after the goalkeeper and the
    # sweeper: the rows stand 28 stage pixels apart; three skills, Regular, the buy box), then a sale mark on the
    # Outbound tab's first row.
    market, rows = open_screen("market")
    cell = gfx_style(market_gfx, "Cell", "text")
    press_point(market.point("InboundTabBtn"), 2)
    x, y, w, h = layout_rect(market_gfx, "RolesScrollingList")
    press_point(market.point("RolesScrollingList", 0.6, (11 + 2 * 28) / h), 2)
    for attribute in ("attribute1", "attribute4", "attribute10"):
        press_point(market.point(attribute), 1)
    press_point(market.point("RegularButton"), 1)
    shot("skills")
    press_point(market.point("buyButton"), 2)
    rows = shot("wished")
    ink = market.ink(rows, "rolePlayer1", cell)
    # The cell's ink shrinks with the panel's scale on screen; an empty cell has none.
    if ink < max(6, 15 * market.scale ** 2):
        fail("the wish list's first row stays empty after the buy box (%d ink pixels)" % ink)
    print("the wish list's first row holds the wish (%d ink pixels)" % ink, flush=True)
    press_point(market.point("OutboundTabBtn"), 2)
    # The Player header sorts the list by surname and first name: the first row is the squad's first by name.
    press_point(market.point("Column4Outbound"), 2)
    marked = min(squad_before, key=lambda p: (text_of(squad_before[p]["strSurname"]),
                                             text_of(squad_before[p]["strFirstName"])))
    lx, ly, lw, lh = layout_rect(market_gfx, "OutboundList")
    # The sale column's check box fills the first row's left end (a row is 26 stage pixels tall).
    mark = (int(round(market.ox + (lx + 13) * market.scale)), int(round(market.oy + (ly + 13) * market.scale)))
    tick = gfx_style(market_gfx, "CheckMark", "fill")
    rest_pointer()
    settle(frames=5)
    unmarked = shot("outbound")
    press_point(mark, 2)
    rest_pointer()
    settle(frames=5)
    rows = shot("marked")
    box = (mark[0] - 7, mark[1] - 7, mark[0] + 8, mark[1] + 8)
    ticked = len(ink_points(rows, box, tick, 12)) - len(ink_points(unmarked, box, tick, 12))
    if ticked < 10:
        fail("the first row's sale box shows no mark after its click (%d more mark pixels)" % ticked)
    # The player's name stands under the Player header, right of the role and place columns.
    # The marked row's name stands under the Player header, as wide as FreeType inks his short name (projected by
    # the panel's scale, +-1 px).
    header = market.rect("Column4Outbound")
    names = bright_columns(rows, (header[0], mark[1] - 6, header[2], mark[1] + 6))
    if len(names) < 20:
        fail("the sale list's first row shows no name under its Player header (%d inked columns)" % len(names))
    inked = names[-1] - names[0] + 1
    size = int(re.search(r'<style name="ListLabel"[^>]*size="(\d+)"', open(market_gfx).read()).group(1))
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    expected = int(round(freetype_ink_width(font, size, short_name(squad_before[marked])) * market.scale))
    if abs(expected - inked) > 1:
        fail("the sale list's first row inks %d pixels where \"%s\" takes %d" %
             (inked, short_name(squad_before[marked]), expected))
    print("the Outbound tab's first row, %s, is marked for sale" % short_name(squad_before[marked]), flush=True)
    close_screen("market", market)

    # Days end by the phase-skip key until the new players' presentation shows (the window bought).
    x, y, w, h = layout_rect(presentation_gfx, "quitButton")
    scale = SCREEN_H / STAGE_H
    quit_point = (int(round((x + 4) * scale)), int(round(SCREEN_H - (160 - y - h / 2) * scale)))
    quit_colours = style_colours("Button")

    def presentation(r):
        return any(close(r[quit_point[1]][quit_point[0]], quit_colours[s]) for s in ("fill", "over"))

    skips = tips = matches = 0
    skipped = time.time()
    limit = guard(420)
    while True:
        if btv.poll() is not None:
            fail("btv ended with %d while the days ran; see %s" % (btv.returncode, log.name))
        rows = shot("day")
        if presentation(rows):
            break
        if tip_shown(rows):
            tips += 1
            close_tip()
            game_wait(2)
            continue
        # A match day between them opens on its pre-match panel: the person skips the match.
        if prematch_panel(rows):
            skip_match(rows)
            matches += 1
            continue
        if limit.expired():
            fail("no new players' presentation after %d phase skips (%s)" % (skips, limit.tell()))
        xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 4))
        press("n")
        skips += 1
        game_wait(4)
    print("the window bought: the new players' presentation shows after %d phase skips (%d tips closed, %d matches "
          "skipped on their pre-match panel)" % (skips, tips, matches), flush=True)

    game_wait(2)
    press("Escape")
    # The window's day is saved (before or after the presentation's end); a tip of the day is read and closed.
    limit = guard(240)
    while True:
        rows = wait_for("the grounds after the presentation", lambda r: not presentation(r) and
                        (tip_shown(r) or hud_shown(r)), 240, "after-presentation")
        if tip_shown(rows):
            close_tip()
            continue
        if os.path.getmtime(os.path.join(newest_save(), "4135FBA4.DAT")) > skipped:
            break
        if limit.expired():
            fail("no save of the window's day (%s)" % limit.tell())
        time.sleep(2)
    rest_pointer()
    folder = newest_save()
    after = save_tables(folder)
    _, squad_after = squad_of(after)
    bought = [p for p in squad_after if p not in squad_before and
              (int(squad_after[p]["eFirstRole"]) & 3) == DEFENDER_LINE and (int(squad_after[p]["eFirstRole"]) & 64)]
    if not bought:
        fail("the window bought no defender for the user's club (new players: %s)" %
             [full_name(squad_after[p]) for p in squad_after if p not in squad_before])
    defender = squad_after[bought[0]]
    # Not "number": the support module keeps its X display under that name.
    shirt = int(defender["uShirtNumber"])
    shirts = [int(r["uShirtNumber"]) for r in squad_after.values()]
    if shirt == 0 or shirts.count(shirt) != 1:
        fail("the bought defender %s wears %d, which is no number of his own" % (full_name(defender), shirt))
    former = [r for r in start["Players"] if r["uPlayerId"] == bought[0]][0]["pSquad"]
    if former == club or any(r["uPlayerId"] == bought[0] for r in after["Players"] if r["pSquad"] == former):
        fail("the bought defender's former club %s still has him" % former)
    if marked in squad_after:
        fail("the player marked for sale, %s, is still in the user's club" % full_name(squad_before[marked]))
    print("the window bought %s (shirt %d, from %s); %s has left" %
          (full_name(defender), shirt, former, full_name(squad_before[marked])), flush=True)

    # The match day passed by simulation: the competitions' table has changed.
    panel, rows = open_screen("competitions")
    table_after = table_ink(panel, show_standings(panel))
    changed = len(table_after ^ table_before)
    if len(table_after) < 300 or changed < 100:
        fail("the competitions' table did not change with the match day (%d ink pixels, %d changed)" %
             (len(table_after), changed))
    print("the competitions' table changed after the match day (%d ink pixels changed)" % changed, flush=True)
    close_screen("competitions", panel)

    # The injury list; a hurt player's row opens his details.
    injured = after["UserPlayersInjuries"]
    panel, rows = open_screen("injury list")
    list_ink = panel.ink(rows, "PlayersInjuryScrollingList", gfx_style(injuries_gfx, "ListLabel", "text"))
    print("the injury list shows (%d injury rows saved, %d ink pixels in its list)" % (len(injured), list_ink),
          flush=True)
    if injured:
        lx, ly, lw, lh = layout_rect(injuries_gfx, "PlayersInjuryScrollingList")
        press_point((int(round(panel.ox + (lx + 100) * panel.scale)), int(round(panel.oy + (ly + 13) * panel.scale))),
                    3)
        rest_pointer()
        rows = shot("injury-details")
        quiet = gfx_style(details_gfx, "ButtonQuiet", "fill")
        shown = sum(len(ink_points(rows, Panel(details_gfx, panel.box).rect(part), quiet, 6))
                    for part in ("ButtonHead", "ButtonNeck", "ButtonUpperBody"))
        print("injury details: %d body-part pixels" % shown, flush=True)
        press_point(Panel(details_gfx, panel.box).point("Cancel"), 2)
        rest_pointer()
        shot("injury-details-closed")
    close_screen("injury list", panel)

    # Club information lists the bought defender with his shirt number.
    club_information_checked(squad_after, defender, "after the window")

    date_shown = hud_date(shot("date"))
    # The day's save stays as it was written; the in-game menu's quit page and the question after it end btv with 0.
    saved_footer = footer_bytes(newest_save())
    press("Escape")
    # In a game the column shows Resume, Load game, Save, Settings and Quit, stacked from the first one's place.
    x, y, w, h = layout_rect(menu_gfx, "NewGameBtn")
    gap = float(re.search(r'name="BackgroundClip"[^>]*\bstack="([0-9.]+)"', open(menu_gfx).read()).group(1))
    quit_at = to_screen(x + 4, y + 4 * (h + gap) + h / 2)
    quiet = style_colours("ButtonQuiet")
    wait_for("the in-game menu", lambda r: any(close(r[quit_at[1]][quit_at[0]], quiet[s]) for s in ("fill", "over")),
             30, "in-game-menu")
    game_wait(2)
    xdo("mousemove", str(quit_at[0]), str(quit_at[1]))
    game_wait(0.3)
    xdo("click", "1")
    wait_for("the quit page", lambda r: shows(r, "QuitToDesktopButton", "Button", ("fill", "over")), 30, "quit-page")
    game_wait(1)
    click("QuitToDesktopButton")
    wait_for("the quit question", lambda r: shows(r, "popupConfirmBtn", "Button", ("fill", "over")), 30,
             "quit-question")
    game_wait(1)
    click("popupConfirmBtn")
    try:
        code = btv.wait(timeout=90)
    except subprocess.TimeoutExpired:
        fail("btv did not end after the quit to the desktop")
    if code != 0:
        fail("btv ended with %d after the quit to the desktop" % code)
    print("btv quit through the menu with 0", flush=True)

    # A fresh btv: the load page's first slot.
    start_btv()
    wait_for("main menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 240, "main-menu-again")
    game_wait(2)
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
    # The loaded day may bring more than one tip, one after the other (the day's, the season's goal): each is read
    # and closed before the HUD is read.
    for _ in range(4):
        if not tip_shown(rows):
            break
        close_tip()
        wait_for("the HUD after the tip", lambda r: not tip_shown(r) and loaded(r), 60, "loaded-tip-closed")
        game_wait(3)
        rows = shot("loaded-grounds")
    game_wait(3)
    rows = shot("loaded-grounds")
    if tip_shown(rows):
        close_tip()
        wait_for("the HUD after the last tip", lambda r: not tip_shown(r) and loaded(r), 60, "loaded-tip-closed")
        rows = shot("loaded-grounds")
    print("the slot loaded through the load page", flush=True)
    # The same squad and the saved date: the load wrote nothing yet, and its day's save is the one made before.
    if footer_bytes(newest_save()) != saved_footer:
        fail("loading the slot changed its save before the day ran")
    if hud_date(rows) != date_shown:
        fail("the HUD's date after the reload is not the saved day's")
    print("the HUD shows the saved day's date again", flush=True)
    club_information_checked(squad_after, defender, "after the reload")
    stop_btv()
    end_session()
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
finally:
    kill_session()
