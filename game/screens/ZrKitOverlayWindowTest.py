# btv in a window of an X server of the test's own, walked by the pointer through a new career's pages. The kit
# editor's footballer stands where the menu's overlay camera frames him (ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_POS):
# - on the nation page (no kit there) nothing of him is drawn: no kit colour, no boot;
# - on the club page he wears the chosen club's kit (his shirt in a colour of the club's crest), lit (the shirt's colour, his skin above it, his dark boots at
#   his feet), upright, between the clubs' third column and the map, overlapping neither;
# - on the team hub and the kit page he wears the same kit, his head below the kit page's buttons; on the hub the club's
#   crest stands on his right at his chest's height, in the 2D crest's field colour, and the crest page shows the crest
#   where the logo's settings frame it;
# - the crest symbol page's nine group buttons carry their groups' names; on the shirt, shorts and socks pages, once
#   the camera rests on the part, no control of the page stands over him;
# - on the team-name page and back on the nation page he is gone again with every part.
# The club page's long club names shrink to fit their buttons (they were cut at the right edge), and the club
# chosen after the division's arrow is the only one shown chosen.
# On every page the road passes (name, nation, club, hub, team name, players, crest, crest symbol, kit, part choice,
# each part) each captioned button that is drawn carries its caption where it stands, as wide as FreeType inks it
# (+-1 px; the nation buttons their nations' names, the database button its own), and no two of its drawn controls
# and labels overlap; the nation and crest pages' labels ink their texts as wide as FreeType (+-1 px, at half
# coverage); the hub, team-name, players, crest, kit and part choice pages draw nothing outside their panels, and the
# hub, kit and part choice pages one Back, the footer's. With "dx10" the same road runs on the Direct3D 10 renderer
# (its manager's own gamma line, no fall-back).
# python3 ZrKitOverlayWindowTest.py BTV WORLD GAMEDATA WORK [dx10]
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
DIRECT3D10 = "dx10" in sys.argv[5:]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576
HERE = os.path.dirname(os.path.abspath(__file__))

sys.path.insert(0, HERE)
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())


def player_screen_x():
    """The footballer's place across the screen, from the kit editor's settings (the stage fills the 16:9 screen)."""
    text = open(os.path.join(GAMEDATA, "Settings", "Btv", "Application", "KitEditor.xml")).read()
    match = re.search(r'name="ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_POS"[^>]*>\s*([-0-9.]+)', text)
    if not match:
        fail("no ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_POS in the kit editor's settings")
    return float(match.group(1)) * SCREEN_W


PLAYER_X = player_screen_x()


def logo_screen_point():
    """Where the crest pages frame the crest, from the kit editor's settings (x from the left, y from the bottom)."""
    text = open(os.path.join(GAMEDATA, "Settings", "Btv", "Application", "KitEditor.xml")).read()
    match = re.search(r'name="ZR_KIT_EDITOR_DEFAULT_LOGO_SCREEN_POS"[^>]*>\s*([-0-9.]+)\s+([-0-9.]+)', text)
    if not match:
        fail("no ZR_KIT_EDITOR_DEFAULT_LOGO_SCREEN_POS in the kit editor's settings")
    return float(match.group(1)) * SCREEN_W, (1.0 - float(match.group(2))) * SCREEN_H
# His column: wide enough for his arms, clear of the crest beside him.
COLUMN = (int(PLAYER_X - 0.07 * SCREEN_W), int(PLAYER_X + 0.07 * SCREEN_W))


def vivid(p):
    """A kit or skin colour: bright and far from grey, which the dark panel, the grey walls and the floor never are,
    and none of the buttons' colours."""
    return max(p) >= 100 and max(p) - min(p) >= 60 and not any(close(p, c, 12) for c in BUTTON_COLOURS)


def boot(p):
    """The boots' dark neutral grey: the panel under them is bluer, the floor browner, the walls lighter."""
    return 18 <= max(p) <= 45 and max(p) - min(p) <= 4


# The rows every kit page's panel covers (stage 64 to 464): the backdrop around the panels changes as the menu's
# camera moves, and its grass is as vivid as a kit.
PANEL_ROWS = (int(SCREEN_H * 64 / STAGE_H), int(SCREEN_H * 464 / STAGE_H))


def column_points(rows, test, top=PANEL_ROWS[0], bottom=PANEL_ROWS[1]):
    return [(x, y) for y in range(top, bottom) for x in range(COLUMN[0], COLUMN[1]) if test(rows[y][x])]


def centile(values, part):
    values = sorted(values)
    return values[min(len(values) - 1, len(values) * part // 100)]


def figure(rows):
    """The footballer's kit and skin points: (count, middle x, top, bottom, left, right), the extent by centiles."""
    points = column_points(rows, vivid)
    if not points:
        return 0, 0.0, 0, 0, 0, 0
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (len(points), sum(xs) / len(xs), centile(ys, 1), centile(ys, 99), centile(xs, 1), centile(xs, 99))


def upright(rows):
    n, middle, top, bottom, left, right = figure(rows)
    return n >= 3000 and abs(middle - PLAYER_X) <= 0.03 * SCREEN_W and bottom - top >= 0.4 * SCREEN_H


def quantised(p):
    return tuple(c // 16 for c in p)


def shirt_colour(rows):
    """The commonest vivid colour in the band of his chest (a quarter to two fifths down from his head's top)."""
    n, middle, top, bottom, left, right = figure(rows)
    band = (top + (bottom - top) // 4, top + (bottom - top) * 2 // 5)
    counts = {}
    for x, y in column_points(rows, vivid, *band):
        counts[quantised(rows[y][x])] = counts.get(quantised(rows[y][x]), 0) + 1
    if not counts:
        return None
    return max(counts, key=counts.get)


def describe(what, rows):
    n, middle, top, bottom, left, right = figure(rows)
    boots = column_points(rows, boot, bottom, bottom + SCREEN_H // 12)
    print("%s: %d kit and skin points about x %.0f (his place %.0f), y %d to %d, x %d to %d; shirt %s; %d boot points "
          "below" % (what, n, middle, PLAYER_X, top, bottom, left, right, shirt_colour(rows), len(boots)), flush=True)
    return n, middle, top, bottom, left, right, len(boots)


def dressed(what, label, shirt=None):
    """Waits for him upright in the kit; his shirt's colour is the one given (the club's, seen on the club page)."""
    def ready(rows):
        return upright(rows) and (shirt is None or shirt_colour(rows) == shirt)
    rows = wait_for("the footballer in the club's kit on the %s" % what, ready, 60, label)
    n, middle, top, bottom, left, right, boots = describe(what, rows)
    # Lit and whole: his skin above the shirt (the head), and his boots at his feet.
    worn = shirt_colour(rows)
    skin = [p for p in column_points(rows, vivid, top, top + (bottom - top) // 6)
            if rows[p[1]][p[0]][0] > rows[p[1]][p[0]][2] + 40 and quantised(rows[p[1]][p[0]]) != worn]
    if len(skin) < 300:
        fail("the %s's footballer shows no head above his shirt (%d skin points)" % (what, len(skin)))
    if boots < 300:
        fail("the %s's footballer stands without boots (%d boot points below his socks)" % (what, boots))
    return rows


def gone(what, label):
    """Nothing of him: no kit or skin colour in his column, no boot."""
    # His boots stood across the panel's lower edge.
    feet = (SCREEN_H * 3 // 4, SCREEN_H * 5 // 6)

    def empty(rows):
        return len(column_points(rows, vivid)) < 50 and len(boot_runs(rows, *feet)) < 50
    rows = wait_for("no footballer on the %s" % what, empty, 30, label)
    print("%s: %d vivid and %d boot points in his column" % (what, len(column_points(rows, vivid)),
                                                             len(boot_runs(rows, *feet))), flush=True)
    return rows


def boot_runs(rows, top, bottom):
    """His column's boot points in runs of 8 across: a boot is solid, where the stands' noise behind the panel's
    lower edge holds single dark points (a backdrop turned toward them once gave 191)."""
    points = []
    for y in range(top, bottom):
        run = []
        for x in range(COLUMN[0], COLUMN[1] + 1):
            if x < COLUMN[1] and boot(rows[y][x]):
                run.append((x, y))
                continue
            if len(run) >= 8:
                points += run
            run = []
    return points


def screen_rect(name):
    x, y, w, h = layout_rect(pages_gfx, name)
    left, top = to_screen(x, y)
    right, bottom = to_screen(x + w, y + h)
    return left, top, right, bottom


def crest_colours(rows):
    """The club page's 2D crest of the chosen club: its vivid colours, quantised, commonest first."""
    left, top, right, bottom = screen_rect("selectTeamSelectedLogo")
    counts = {}
    for y in range(top + 2, bottom - 2):
        for x in range(left + 2, right - 2):
            if vivid(rows[y][x]):
                counts[quantised(rows[y][x])] = counts.get(quantised(rows[y][x]), 0) + 1
    return sorted(counts, key=counts.get, reverse=True)


def crest_palette(rows):
    """The club page's 2D crest of the chosen club: its vivid colours as drawn, commonest first."""
    left, top, right, bottom = screen_rect("selectTeamSelectedLogo")
    counts = {}
    for y in range(top + 2, bottom - 2):
        for x in range(left + 2, right - 2):
            if vivid(rows[y][x]):
                counts[rows[y][x]] = counts.get(rows[y][x], 0) + 1
    return sorted(counts, key=counts.get, reverse=True)


def lit_like(p, c):
    """The colour c under the logo's light: its hue kept, its brightness 0.6 to 1.15 of c's."""
    k = max(p) / max(c) if max(c) else 0.0
    return 0.6 <= k <= 1.15 and all(abs(p[i] - c[i] * k) <= 24 for i in range(3))


def crest_beside(rows, colour):
    """The points of the crest's colour right of his column, inside the panel, over his height: (count, middle x,
    middle y)."""
    n, middle, top, bottom, left, right = figure(rows)
    panel_right = to_screen(STAGE_W - 64, 0)[0]
    points = [(x, y) for y in range(top, bottom) for x in range(COLUMN[1], panel_right, 2)
              if lit_like(rows[y][x], colour)]
    if not points:
        return 0, 0.0, 0.0
    return len(points), sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points)


def part_screen_x(part):
    """Where a kit part's page frames him across the screen, from the kit editor's settings."""
    text = open(os.path.join(GAMEDATA, "Settings", "Btv", "Application", "KitEditor.xml")).read()
    match = re.search(r'name="ZR_KIT_EDITOR_DEFAULT_%s_SCREEN_POS"[^>]*>\s*([-0-9.]+)' % part, text)
    if not match:
        fail("no ZR_KIT_EDITOR_DEFAULT_%s_SCREEN_POS in the kit editor's settings" % part)
    return float(match.group(1)) * SCREEN_W


def control_rects(clip):
    """The screen rectangles (name, left, top, right, bottom) of the clip's controls that hold a place."""
    rects = []
    for name, kind, x, y, w, h, values in clip_nodes(pages_gfx, clip):
        if w > 1 and h > 1 and kind != "Panel":
            left, top = to_screen(x, y)
            right, bottom = to_screen(x + w, y + h)
            rects.append((name, left, top, right, bottom))
    return rects


def part_figure(rows, clip, centre):
    """His kit and skin on a kit part's page: the vivid points within a fifth of the screen's width of where the page
    frames him, over the panel's rows, outside the page's controls (the colour swatches are vivid too); their extent
    by centiles (left, top, right, bottom), or None."""
    rects = control_rects(clip)
    points = [(x, y) for y in range(PANEL_ROWS[0], PANEL_ROWS[1], 2)
              for x in range(int(centre - 0.2 * SCREEN_W), int(centre + 0.2 * SCREEN_W), 2)
              if vivid(rows[y][x]) and not any(l <= x < r and t <= y < b for n, l, t, r, b in rects)]
    if len(points) < 400:
        return None
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return centile(xs, 2), centile(ys, 2), centile(xs, 98), centile(ys, 98)


def part_page_clear(what, clip, part, label):
    """The kit part's page once the camera has come to rest on him (two shots a second apart frame him alike): no
    control of the page stands over him (the part pages' buttons once stood over his legs)."""
    centre = part_screen_x(part)
    last = [None]

    def settled(r):
        box, before = part_figure(r, clip, centre), last[0]
        last[0] = box
        return box is not None and before is not None and all(abs(a - b) <= 2 for a, b in zip(box, before))
    rows = wait_for("him at rest on the %s" % what, settled, 60, label)
    left, top, right, bottom = last[0]
    print("%s: his kit and skin from x %d to %d, y %d to %d (framed at x %.0f)" % (what, left, right, top, bottom,
                                                                                   centre), flush=True)
    crossing = [n for n, l, t, r, b in control_rects(clip) if l < right and left < r and t < bottom and top < b]
    if crossing:
        fail("the %s's controls %s cross the footballer (x %d to %d, y %d to %d)" % (what, ", ".join(crossing), left,
                                                                                    right, top, bottom))
    return rows


def one_back(rows, what, own):
    """The page shows one Back, the footer's: its own Back inside its panel stays hidden (the hub, the kit page and
    the kit part choice drew both)."""
    if shows(rows, own, "Button", ("fill", "over", "selected", "down", "disabled")):
        fail("the %s draws its own Back (%s) beside the footer's" % (what, own))
    if not shows(rows, "backButton", "ButtonQuiet", ("fill", "over", "down")):
        fail("the %s shows no Back in its footer" % what)
    print("the %s shows one Back, the footer's" % what, flush=True)


def inside_panel(rows, clip, what):
    """Nothing of the page stands outside its panel: every node of the clip lies inside the clip's rectangle, and
    outside it (and the footer's buttons and the breadcrumb) no run of 12 pixels across wears a button's or a text
    field's colour (the players page's rows once spilled over the footer)."""
    cx, cy, cw, ch = layout_rect(pages_gfx, clip)
    out = [n for n, kind, x, y, w, h, values in clip_nodes(pages_gfx, clip)
           if w > 1 and h > 1 and not (cx <= x and cy <= y and x + w <= cx + cw and y + h <= cy + ch)]
    if out:
        fail("the %s's %s stand outside its panel" % (what, ", ".join(out)))
    kept = [screen_rect(clip), screen_rect("breadcrumbLabel")]
    kept += [screen_rect(n) for n, kind, x, y, w, h, values in clip_nodes(pages_gfx, "footerPanel") if kind == "Button"]
    colours = list(node_style_colours(pages_gfx, "Button").values()) + \
        list(node_style_colours(pages_gfx, "TextInput").values())
    near = set((c[0] + a, c[1] + b, c[2] + d) for c in colours for a in range(-4, 5) for b in range(-4, 5)
               for d in range(-4, 5))
    spilt = []
    for y in range(0, SCREEN_H, 4):
        spans = [(l, r) for l, t, r, b in kept if t <= y < b]
        row, run = rows[y], 0
        for x in range(SCREEN_W):
            run = run + 1 if row[x] in near and not any(l <= x < r for l, r in spans) else 0
            if run == 12:
                spilt.append((x - 11, y))
    if spilt:
        fail("the %s draws controls outside its panel, first at %s (%d runs)" % (what, spilt[0], len(spilt)))
    print("the %s: nothing of it outside its panel" % what, flush=True)


def club_names_whole(rows):
    """Every club's name on the club page ends inside its button, short of its right edge (a long name was cut there;
    it shrinks to fit now): the inked columns right of the check mark's square stop 4 pixels inside the button."""
    cut = []
    for n in range(1, 25):
        name = "team%d" % n
        left, top, right, bottom = screen_rect(name)
        fill = rows[(top + bottom) // 2][right - 3]
        if not any(close(fill, c, 4) for c in node_style_colours(pages_gfx, "ButtonFit").values()):
            continue
        square = bottom - top
        if caption_span(rows, (left + square, top, right, bottom), fill) == 0:
            cut.append("%s shows no name" % name)
            continue
        inked = [x for x in range(left + square, right)
                 if any(sum(abs(a - b) for a, b in zip(rows[y][x], fill)) >= 16 for y in range(top + 5, bottom - 5))]
        if inked[-1] > right - 4:
            cut.append("%s's name runs to its right edge (x %d of %d)" % (name, inked[-1], right))
    # One club shows chosen: the division's first, chosen by the arrow, stayed checked beside the one clicked.
    selected = node_style_colours(pages_gfx, "ButtonFit")["selected"]
    chosen = [n for n in range(1, 25) if close(rows[(screen_rect("team%d" % n)[1] + screen_rect("team%d" % n)[3]) // 2]
                                                [screen_rect("team%d" % n)[2] - 3], selected, 4)]
    if chosen != [3]:
        cut.append("the clubs shown chosen are %s, not the third alone" % chosen)
    if cut:
        fail("the club page: " + "; ".join(cut))
    print("the club page: every club's name ends inside its button; the third club alone shows chosen", flush=True)


DATABASE = {"DatabaseDropDown": "ZR_GUI_MAIN_MENU_DATABASE_CHOICE"}


def rest_pointer():
    """The pointer off every control (below the panels, left of the stage), and a few frames for its leaving."""
    xdo("mousemove", "120", str(SCREEN_H - 150))
    settle(frames=4)


started = time.time()
settings = {"ZR_LAUNCHPAD_WELCOME_VIDEO_PATH": ("ucs2", "")}
if DIRECT3D10:
    settings["ZR_RENDERER_TYPE"] = ("ascii", "dx10")
start_session(settings=settings)
try:
    BUTTON_COLOURS = list(style_colours("Button").values()) + list(style_colours("ButtonQuiet").values())
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    game_wait(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "NewGameBtn", "Button", ("fill", "over")), 60, "main-menu")
    game_wait(2)
    click("NewGameBtn")
    wait_for("name page", lambda r: shows(r, "nameSelectText", "TextInput"), 30, "name-page")
    click("nameSelectText")
    game_wait(1)
    xdo("type", "--delay", "80", "Ann Example")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20, "name-typed")
    rest_pointer()
    rows = shot("name-captions")
    # The database button's caption is the page's own.
    if captions_inked(rows, pages_gfx, "nameSelectClip", "name page", DATABASE) < 2:
        fail("the name page shows its database and workshop buttons without captions")
    captions_inked(rows, pages_gfx, "footerPanel", "name page's footer")
    click("confirmButton")
    wait_for("nation page", lambda r: shows(r, "nationRadioButton2", "Button"), 30, "nation-page")
    rows = gone("nation page", "nation-empty")
    # The nation buttons carry the world's nations' names, in the world's order.
    nations = {"nationRadioButton%d" % (n + 1): name for n, name in enumerate(
        re.findall(r'<nation [^>]*interfaceName="([^"]+)"', open(os.path.join(WORLD, "World", "Default.xml")).read()))}
    if captions_inked(rows, pages_gfx, "nationSelectClip", "nation page", nations) < len(nations):
        fail("the nation page shows fewer than the world's %d nations with their names" % len(nations))
    # The nation chosen (the page's default) is drawn chosen, and no other (none was: they all looked alike); the
    # European panel shows (the American one's buttons stand in the same places, hidden).
    chosen = [n for n in range(1, 9) if close(rows[node_centre("nationRadioButton%d" % n)[1]]
                                               [node_point("nationRadioButton%d" % n, 6)[0]],
                                               style_colours("Button")["selected"], 4)]
    if len(chosen) != 1:
        fail("the nation page shows %d nations chosen (%s), not one" % (len(chosen), chosen))
    print("the nation page shows nation button %d chosen" % chosen[0], flush=True)
    # Its labels: the chosen nation's name over the buttons and the continent's.
    labels_inked(rows, pages_gfx, {"nationSelectText": nations["nationRadioButton%d" % chosen[0]],
                                   "continentLabel": "ZR_DATABASE_NATION_EUROPE"}, "nation page")
    click("confirmButton")
    wait_for("club page", lambda r: shows(r, "team1", "Button"), 30, "club-page")
    game_wait(1)
    click("divisionRightBtn")
    game_wait(1)
    click("team3")
    wait_for("third club chosen", lambda r: shows(r, "team3", "CheckMark", ("fill",), 12), 20, "club-chosen")
    # The pointer off his column, over the panel's lower left.
    xdo("mousemove", "120", str(SCREEN_H - 150))
    rows = dressed("club page", "club-footballer")
    captions_inked(rows, pages_gfx, "teamSelectClip", "club page")
    club_names_whole(rows)
    shirt = shirt_colour(rows)
    # The club's colours: his shirt wears one of those of the club's crest beside the club's name.
    crest = crest_colours(rows)
    if shirt not in crest[:3]:
        fail("the club page's footballer wears %s, none of the club crest's colours %s" % (shirt, crest[:3]))
    # Between the clubs and the map: his kit and skin right of the third column and left of the map.
    n, middle, top, bottom, left, right = figure(rows)
    clubs_right = screen_rect("team3")[2]
    map_left = screen_rect("teamMap")[0]
    if not clubs_right < left and right < map_left:
        fail("the club page's footballer (x %d to %d) overlaps the clubs (to x %d) or the map (from x %d)" %
             (left, right, clubs_right, map_left))
    print("the club page's footballer stands between the clubs (to x %d) and the map (from x %d)" %
          (clubs_right, map_left), flush=True)
    # The crest's field: the 2D crest's commonest vivid colour.
    field = crest_palette(rows)[0]
    click("confirmButton")
    wait_for("team hub", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "team-hub")
    xdo("mousemove", "120", str(SCREEN_H - 150))
    rows = dressed("team hub", "hub-footballer", shirt)
    captions_inked(rows, pages_gfx, "modifyMainClip", "team hub")
    one_back(rows, "team hub", "modifyMainBackBtn")
    inside_panel(rows, "modifyMainClip", "team hub")
    # The club's crest stands on his right at his chest's height, in the 2D crest's colours (its field drawn nowhere
    # before: a code's shape past the logo's eight slabs showed none, and the logo's light left it nearly black).
    # The crest's movie draws the club's code into its picture on frames of its own: on a slow machine the first
    # frames of the hub showed it still in another look, with the footballer already dressed.
    if crest_beside(rows, field)[0] < 150:
        rows = wait_for("crest in its field's colour %s beside the footballer on the team hub" % (field,),
                        lambda r: crest_beside(r, field)[0] >= 150, 30, "hub-crest")
    n, middle, top, bottom, left, right = figure(rows)
    count, crest_x, crest_y = crest_beside(rows, field)
    print("team hub: %d points of the crest's field %s right of him, about (%.0f, %.0f)" % (count, field, crest_x,
                                                                                          crest_y), flush=True)
    if count < 150:
        fail("the team hub shows no crest in its field's colour %s beside the footballer (%d points)" % (field, count))
    if not top < crest_y < (top + bottom) / 2:
        fail("the team hub's crest (about y %.0f) is not at the footballer's chest (y %d to %d)" % (crest_y, top,
                                                                                                  bottom))
    # The team-name page (its text field and the database list) and the players page (a line a player under the
    # order buttons), each inked and inside its panel, Back to the hub.
    click("teamNameChangeBtn")
    wait_for("team-name page", lambda r: shows(r, "nameSelectText", "TextInput"), 30, "team-name-page")
    rest_pointer()
    # Nothing of him here: he stood over the database list.
    rows = gone("team-name page", "team-name-captions")
    captions_inked(rows, pages_gfx, "nameSelectClip", "team-name page", DATABASE)
    inside_panel(rows, "nameSelectClip", "team-name page")
    click("backButton")
    wait_for("team hub after the team name", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "hub-from-name")
    click("customizePlayersBtn")
    wait_for("players page", lambda r: shows(r, "orderRoleBtn", "ButtonQuiet", ("fill", "over", "selected")), 30,
             "players-page")
    rest_pointer()
    rows = shot("players-captions")
    if captions_inked(rows, pages_gfx, "customizePlayersClip", "players page") < 9:
        fail("the players page shows fewer than its seven order buttons and two page arrows with captions")
    inside_panel(rows, "customizePlayersClip", "players page")
    click("backButton")
    wait_for("team hub after the players", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30,
             "hub-from-players")
    # The crest page frames the crest alone (turning), where the logo's settings place it, in the same colours.
    click("logoDetailsBtn")
    wait_for("crest page", lambda r: shows(r, "randomBtn", "Button"), 30, "crest-page")
    xdo("mousemove", "120", str(SCREEN_H - 150))
    logo_x, logo_y = logo_screen_point()

    def crest_framed(r):
        points = [(x, y) for y in range(int(logo_y - 0.2 * SCREEN_H), int(logo_y + 0.2 * SCREEN_H), 2)
                  for x in range(int(logo_x - 0.1 * SCREEN_W), int(logo_x + 0.1 * SCREEN_W), 2)
                  if lit_like(r[y][x], field)]
        return len(points) >= 300
    wait_for("the crest in its field's colour %s about (%.0f, %.0f) on the crest page" % ((field,) + (logo_x, logo_y)),
             crest_framed, 60, "crest-framed")
    print("crest page: the crest's field shows about (%.0f, %.0f)" % (logo_x, logo_y), flush=True)
    rest_pointer()
    rows = shot("crest-captions")
    captions_inked(rows, pages_gfx, "modifyDetailsClip", "crest page")
    # The club's crest has four layers, the top one first.
    labels_inked(rows, pages_gfx, {"modfiyLogoDetailNumberLabel%d" % n: "Layer %d" % (5 - n) for n in range(1, 5)},
                 "crest page")
    inside_panel(rows, "modifyDetailsClip", "crest page")
    # The crest's first layer, then its symbol page: the nine group buttons carry their groups' names (they stood
    # blank).
    click("detail0")
    click("editDetailBtn")
    wait_for("crest symbol page", lambda r: shows(r, "groupBtn2", "Button", ("fill", "over", "selected")), 30,
             "symbol-page")
    rest_pointer()
    groups = {"groupBtn%d" % n: "ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_LABEL_%d" % (n - 1) for n in range(1, 10)}
    if captions_inked(shot("symbol-captions"), pages_gfx, "modifyDetails2Clip", "crest symbol page", groups) < 11:
        fail("the crest symbol page shows fewer than its nine groups and two page buttons with captions")
    click("backButton")
    wait_for("crest page again", lambda r: shows(r, "randomBtn", "Button"), 30, "crest-again")
    click("backButton")
    wait_for("team hub after the crest page", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "hub-from-crest")
    click("kitBtn")
    wait_for("kit page", lambda r: shows(r, "kit1Btn", "Button"), 30, "kit-page")
    xdo("mousemove", "120", str(SCREEN_H - 150))
    rows = dressed("kit page", "kit-footballer", shirt)
    # His head stays below the kit page's row of buttons.
    row_bottom = screen_rect("kit1Btn")[3]
    if figure(rows)[2] <= row_bottom:
        fail("the kit page's footballer (from y %d) reaches into its buttons (to y %d)" % (figure(rows)[2], row_bottom))
    captions_inked(rows, pages_gfx, "kitClip", "kit page")
    one_back(rows, "kit page", "kitClipBackBtn")
    inside_panel(rows, "kitClip", "kit page")
    # The home kit's part choice, then each part's page, framed on that part: its captions, and none of its controls
    # over him.
    click("kit1Btn")
    wait_for("kit part choice", lambda r: shows(r, "editShirtBtn", "Button"), 30, "part-choice")
    rest_pointer()
    rows = shot("part-choice-captions")
    captions_inked(rows, pages_gfx, "kitChoiceClip", "kit part choice")
    one_back(rows, "kit part choice", "kitChoiceBackBtn")
    inside_panel(rows, "kitChoiceClip", "kit part choice")
    for part, button in (("SHIRT", "editShirtBtn"), ("SHORTS", "editShortsBtn"), ("SOCKS", "editSocksBtn")):
        what = "%s page" % part.lower()
        click(button)
        wait_for(what, lambda r: shows(r, "revertKitBtn", "Button"), 30, part.lower() + "-page")
        rest_pointer()
        rows = part_page_clear(what, "modifyKitClip", part, part.lower() + "-rest")
        captions_inked(rows, pages_gfx, "modifyKitClip", what)
        click("backButton")
        wait_for("kit part choice again", lambda r: shows(r, "editShirtBtn", "Button"), 30, "part-choice-again")
    click("backButton")
    wait_for("kit page again", lambda r: shows(r, "kit1Btn", "Button"), 30, "kit-again")
    click("backButton")
    wait_for("team hub again", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "hub-again")
    dressed("team hub", "hub-again-footballer", shirt)

    # Back to the club page and the nation page, where nothing of him stays.
    click("backButton")
    wait_for("club page again", lambda r: shows(r, "team1", "Button"), 30, "club-again")
    click("backButton")
    wait_for("nation page again", lambda r: shows(r, "nationRadioButton2", "Button"), 30, "nation-again")
    xdo("mousemove", "120", str(SCREEN_H - 150))
    gone("nation page again", "nation-again-empty")
    end_session()
    if DIRECT3D10:
        text = open(log.name, errors="replace").read()
        if "ZrRendererManagerDx10::ApplyGamma not implemented yet" not in text or "running Direct3D 9" in text:
            fail("btv did not run on Direct3D 10; see %s" % log.name)
    print("done after %.0f s" % (time.time() - started), flush=True)
finally:
    kill_session()
