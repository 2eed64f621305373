# ZrCompetitionsWindowTest: the competitions screen of a running season as a person reads it, in a window of an X
# server of the test's own. A new career of the build's world plays its first club days headless (five league match
# days and more); btv then loads its newest save through the main menu's load page. The competitions' button flies
# the camera to "ClubInfoPanelCamera" and the panel stands where "CompetitionPanelVolume" seen from there puts it, its
# Cancel's flat end in the button style's fill within 2/255; the drop-downs show the user's nation and league. The
# standings list every club of the league, row by row in the season engine's order (points, goal difference, goals
# scored; clubs level on all three in any order among themselves) with the save's points, each row's position, name
# and points as wide as FreeType inks them at the list style's size projected by the panel's scale (+-1 px), the
# summary's top three and the user's place exactly, and the user's row alone selected. The fixtures page is the last
# match day played, the user's match first with its real score. A click on the leader's row opens club information,
# 0.1 in front of its volume seen from the same camera (the camera stays), listing the leader's players; its Cancel
# shows the competitions again and theirs flies the camera back to the grounds. Screenshots go into the build tree.
# python3 ZrCompetitionsWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The road's panel helpers: its screens' buttons, panels, projections, dumps and club information's rows.
install_script(globals(), "ZrRoadWindowTest.py")

# Club days played headless: the league's weekly match days from its first Saturday reach the fifth and more.
DAYS = 16
FONT = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
# Text of a list cell: light and grey (the crests, zone marks and result icons are coloured swatches).
TEXT_GAP = 9
BORDERS = [gfx_style(competitions_gfx, style, "border") for style in ("Panel", "Back")] + \
    [gfx_style(os.path.join(flash, "ZrTheme.gfx"), "DropdownButton", "border")]
career = {}


def played_career(world):
    career["summary"] = headless_career_text(DAYS)


def ref(value):
    """A reference's slot ("Squads:12" -> "12"), or None."""
    return value.split(":")[1] if value and ":" in value else None


def figure(value):
    return int(value) if value not in (None, "null") else 0


def league_of(tables):
    """The user's league of the save: its name, nation and the group's clubs in the season engine's order of keys,
    with each club's name and figures, and its calendar's matches."""
    user = ref(tables["UserSquads"][0]["pSquad"])
    squads = {r["_slot"]: r for r in tables["Squads"]}
    divisions = {r["_slot"]: r for r in tables["Divisions"]}
    rounds = {r["_slot"]: r for r in tables["Rounds"]}
    groups = {r["_slot"]: r for r in tables["Groups"]}
    league_groups = [g for g, row in groups.items()
                     if divisions[ref(rounds[ref(row["pRound"])]["pDivision"])]["uDivisionType"] == "1"]
    mine = [r for r in tables["SquadsGroups"] if ref(r["pSquad"]) == user and ref(r["pGroup"]) in league_groups]
    if len(mine) != 1:
        fail("the user's club stands in %d league groups of the save" % len(mine))
    group, year = ref(mine[0]["pGroup"]), mine[0]["uYear"]
    division = ref(rounds[ref(groups[group]["pRound"])]["pDivision"])
    clubs = []
    for r in tables["SquadsGroups"]:
        if ref(r["pGroup"]) == group and r["uYear"] == year:
            scored, taken = figure(r["uGoalsScored"]), figure(r["uGoalsTaken"])
            clubs.append({"slot": ref(r["pSquad"]), "name": text_of(squads[ref(r["pSquad"])]["strName"]),
                          "points": figure(r["uPoint"]), "played": figure(r["uWin"]) + figure(r["uDraw"]) +
                          figure(r["uLose"]), "key": (figure(r["uPoint"]), scored - taken, scored)})
    clubs.sort(key=lambda c: c["key"], reverse=True)
    calendars = [r["_slot"] for r in tables["Calendars"] if ref(r["pDivision"]) == division and r["uYear"] == year]
    matches = [m for m in tables["CalendarMatches"] if ref(m["pCalendar"]) in calendars]
    nation = {r["_slot"]: r for r in tables["Nations"]}[ref(divisions[division]["pNation"])]
    return {"user": user, "name": text_of(divisions[division]["strInterfaceName"]),
            "nation": text_of(nation["strInterfaceName"] if "strInterfaceName" in nation else nation["strName"]),
            "clubs": clubs, "matches": matches}


def summary_lines(text):
    """The summary table's lines: (position, club, points, user's mark)."""
    found = re.findall(r"^\s+(\d+)  (.{30})\s+\d+\s+\d+\s+\d+\s+\d+\s+(\d+)\s+[-+]\d+(  <- you)?$", text, re.M)
    return [(int(p), c.strip(), int(pts), bool(you)) for p, c, pts, you in found]


def is_text(pixel, fill):
    """A pixel of a list's light grey text (its antialiased edges too) over the row's fill, and not the lists' and
    panels' borders."""
    return sum(pixel) > sum(fill) + 30 and max(pixel) - min(pixel) < 48 and \
        not any(close(pixel, border, 8) for border in BORDERS)


def text_runs(rows, box):
    """The runs of text columns across a screen rectangle, split where TEXT_GAP columns hold no text:
    [(first, last)]."""
    left, top, right, bottom = box
    fill = rows[(top + bottom) // 2][right - 8]
    columns = [x for x in range(left, right) if any(is_text(rows[y][x], fill) for y in range(top, bottom))]
    runs = []
    for x in columns:
        if runs and x - runs[-1][1] <= TEXT_GAP:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    # A crest cell is a flat square in the club's colour, a light one looks like text: one colour all through is no
    # text.
    middle = range(top + (bottom - top) // 4, bottom - (bottom - top) // 4)
    return [tuple(r) for r in runs
            if len({rows[y][x] for y in middle for x in range(r[0], r[1] + 1)}) > 1 or r[1] - r[0] < 8]


def ink_expected(panel, text, size=14):
    return int(round(freetype_ink_width(FONT, size, text) * panel.scale))


def header_rows(name):
    """1 for a list whose movie node has a text (its header row of column titles), else 0."""
    match = re.search(r'<node\b[^>]*\bname="%s"[^>]*>' % name, open(competitions_gfx).read())
    return 1 if match and re.search(r'\btext="', match.group(0)) else 0


def row_box(panel, name, index):
    """A list row's screen rectangle (the lists' rows are 28 stage pixels high, below the header row of a list that
    has one; index -1 is that header row), inside the list's left edge (the texts stand off it) and a pixel in from
    the others."""
    x, y, w, h = layout_rect(competitions_gfx, name)
    index += header_rows(name)
    return (int(panel.ox + x * panel.scale) + 2, int(round(panel.oy + (y + index * 28 + 2) * panel.scale)),
            int(round(panel.ox + (x + w) * panel.scale)) - 1, int(round(panel.oy + (y + index * 28 + 26) * panel.scale)))


problems = []


def expect_width(run, expected, what):
    """The run's width is FreeType's ink width (+-1 px); a mismatch is kept and reported with the others."""
    measured = run[1] - run[0] + 1
    if abs(measured - expected) > 1:
        problems.append("%s spans %d pixels (%d..%d), FreeType's ink %d" % (what, measured, run[0], run[1], expected))


def no_problems(what):
    if problems:
        fail("%s:\n  %s" % (what, "\n  ".join(problems)))


def panel_at(volume, camera, layout, toward=0.0):
    """Where a panel stands on the screen (the road's projection), its volume moved toward the camera by toward."""
    global level_translation
    road = level_translation
    level_translation = lambda name: [v - (toward if i == 1 and name == volume else 0.0)
                                      for i, v in enumerate(road(name))]
    try:
        return projected_panel(volume, camera, layout_file(layout))
    finally:
        level_translation = road


def border_at(rows, gfx, box):
    found = border_box(rows, gfx_style(gfx, window_style(gfx), "border"))
    return found is not None and all(abs(a - b) <= 4 for a, b in zip(found, box)), found


def squad_columns_under_headers(info, rows):
    """Club information's headers stand over their cells: a row's six equal cells (number, name, role icon, role,
    rating, nation) each lie within the header of their column (the role's two under "Role"), so the first row's
    band under the name header holds the name's grey text alone and the role's coloured icon stands under "Role"."""
    x, y, w, h = layout_rect(club_gfx, "PlayersScrollingList")
    for cell, column in enumerate((0, 1, 2, 2, 3, 4)):
        hx, hy, hw, hh = layout_rect(club_gfx, "Column%d" % column)
        left, right = x + cell * w / 6, x + (cell + 1) * w / 6
        # The headers keep a gap of 4 stage pixels between them; the cells touch.
        if left < hx - 5 or right > hx + hw + 5 or (column == 2 and cell == 2 and abs(left - hx) > 5) or \
                (column == 2 and cell == 3 and abs(right - hx - hw) > 5):
            fail("club information's cell %d (%.0f..%.0f) is not under its header Column%d (%.0f..%.0f)" %
                 (cell, left, right, column, hx, hx + hw))
    band_top, band_bottom = int(round(info.oy + (y + 4) * info.scale)), int(round(info.oy + (y + 24) * info.scale))

    def coloured(name):
        left, _, right, _ = info.rect(name)
        fill = rows[(band_top + band_bottom) // 2][right - 3]
        return sum(1 for r in range(band_top, band_bottom) for c in range(left + 2, right - 2)
                   if max(rows[r][c]) - min(rows[r][c]) >= 60 and sum(rows[r][c]) > sum(fill) + 30)

    if coloured("Column1"):
        fail("club information's name column holds %d coloured pixels in its first row" % coloured("Column1"))
    if not coloured("Column2"):
        fail("club information's role column shows no role icon in its first row")
    print("club information's cells stand under their headers, the role's icon under \"Role\"", flush=True)


start_session(prepare=played_career)
try:
    started = time.time()
    summary = summary_lines(career["summary"])
    if len(summary) < 4:
        fail("the headless career's summary holds no table:\n%s" % career["summary"][-2000:])
    rows = load_newest_save()
    tables = save_tables(newest_save())
    league = league_of(tables)
    clubs, matches = league["clubs"], league["matches"]
    played_days = sorted({figure(m["uDay"]) for m in matches if m["uHomeScore"] not in (None, "null")})
    if len(played_days) < 5:
        fail("the save holds %d played match days of the league, not five" % len(played_days))
    print("the save: %s, %d clubs, %d match days played; the user's club %s" %
          (league["name"], len(clubs), played_days[-1], [c["name"] for c in clubs if c["slot"] == league["user"]]),
          flush=True)

    # The competitions' button flies the camera to the panel (the road's check of its frame, within 4 px).
    panel, rows = open_screen("competitions")
    x, y, w, h = layout_rect(competitions_gfx, "Cancel")
    flat = (int(round(panel.ox + (x + 6) * panel.scale)), int(round(panel.oy + (y + h / 2) * panel.scale)))
    fill = gfx_style(competitions_gfx, "Button", "fill")
    if not close(rows[flat[1]][flat[0]], fill, 2):
        fail("the competitions' Cancel is %s at %s, not its fill %s" % (rows[flat[1]][flat[0]], flat, fill))
    # The drop-downs: the user's nation, and the competition of his last match, which may be a cup; the league is
    # the first of the nation's competitions (they stand by type).
    size = int(re.search(r'<style name="DropdownButton"[^>]*?size="(\d+)"', open(theme_gfx).read(), re.S).group(1))
    # The style's indent keeps the choice off the drop-down's left border (it stood against it).
    indent = float(re.search(r'<style name="DropdownButton"[^>]*?indent="(\d+)"', open(theme_gfx).read(),
                             re.S).group(1))

    def drop_down_shows(rows, node, text, on=None):
        on = on or panel
        left, top, right, bottom = on.rect(node)
        runs = text_runs(rows, (left, top + 2, right - 2, bottom - 2))
        if not runs:
            fail("the %s shows no text" % node)
        expected = ink_expected(on, text, size)
        if runs[0][0] < left + indent * on.scale - 1:
            fail("the %s's \"%s\" starts %d px right of its left end, not past its indent of %.1f px" %
                 (node, text, runs[0][0] - left, indent * on.scale))
        expect_width((runs[0][0], max(r[1] for r in runs if r[0] - runs[0][0] < expected + 12)), expected,
                     "the %s's \"%s\"" % (node, text))
        no_problems("the drop-downs")
        print("the %s shows \"%s\"" % (node, text), flush=True)

    drop_down_shows(rows, "CountryDropDown", league["nation"])
    x, y, w, h = layout_rect(competitions_gfx, "CompetitionsDropDown")
    press_point(panel.point("CompetitionsDropDown"), 1)
    shot("competitions-list")
    entry = float(re.search(r'<template name="DropdownEntry"[^>]*\bh="(\d+)"', open(competitions_gfx).read()).group(1))
    press_point((int(round(panel.ox + (x + w / 2) * panel.scale)), int(round(panel.oy + (y + h + entry / 2) * panel.scale))), 2)
    rest_pointer()

    def chosen_shown(rows):
        """The drop-down has drawn the chosen league's name whole (a loaded machine draws the choice frames later)."""
        left, top, right, bottom = panel.rect("CompetitionsDropDown")
        runs = text_runs(rows, (left, top + 2, right - 2, bottom - 2))
        expected = ink_expected(panel, league["name"], size)
        return bool(runs) and abs(max(r[1] for r in runs if r[0] - runs[0][0] < expected + 12) - runs[0][0] + 1 -
                                  expected) <= 1

    rows = wait_for("the chosen league's name in its drop-down", chosen_shown, 30, "league-chosen")
    drop_down_shows(rows, "CompetitionsDropDown", league["name"])

    # The standings: every club in the season engine's order, its points, the user's row selected.
    rows = show_standings(panel)
    order = [c["name"] for c in clubs]
    for position, name, points, you in summary:
        if order[position - 1] != name and clubs[position - 1]["key"] == next(c["key"] for c in clubs if c["name"] == name):
            # Level on every key: the engine's place stands.
            at = order.index(name)
            clubs[position - 1], clubs[at] = clubs[at], clubs[position - 1]
            order = [c["name"] for c in clubs]
        if order[position - 1] != name or clubs[position - 1]["points"] != points:
            fail("the summary's place %d (%s, %d points) is not the save's table %s" % (position, name, points, order))
    visible = int(layout_rect(competitions_gfx, "StandingsScrollingList")[3] // 28)
    visible -= header_rows("StandingsScrollingList")
    user_index = next(i for i, c in enumerate(clubs) if c["slot"] == league["user"])
    fills = []
    shown = {}
    for index in range(min(visible, len(clubs))):
        box = row_box(panel, "StandingsScrollingList", index)
        runs = text_runs(rows, box)
        if len(runs) != 9:
            fail("the standings' row %d shows %d texts, not 9 (position, club, 7 figures): %s" % (index + 1, len(runs), runs))
        level = [c for c in clubs if c["key"] == clubs[index]["key"]]
        # Among clubs level on every key the row shows one of them.
        width = runs[1][1] - runs[1][0] + 1
        club = next((c for c in level if abs(width - ink_expected(panel, c["name"])) <= 1 and c["name"] not in shown),
                    None)
        if club is None:
            fail("the standings' row %d: its club spans %d pixels, none of %s (%s)" %
                 (index + 1, width, [c["name"] for c in level], [ink_expected(panel, c["name"]) for c in level]))
        shown[club["name"]] = index
        expect_width(runs[0], ink_expected(panel, str(index + 1)), "the standings' row %d's position" % (index + 1))
        expect_width(runs[8], ink_expected(panel, str(club["points"])), "the standings' row %d's points (%d)" %
                     (index + 1, club["points"]))
        fills.append(rows[(box[1] + box[3]) // 2][box[2] - 3])
    no_problems("the standings")
    # The header row over the columns: "#", the club and the eight titles of the figures and the form.
    titles = text_runs(rows, row_box(panel, "StandingsScrollingList", -1))
    if len(titles) < 10:
        fail("the standings' header row shows %d titles, not 10: %s" % (len(titles), titles))
    print("the standings' header row shows its %d titles" % len(titles), flush=True)
    # The user's row alone in the selection's colour.
    others = [f for i, f in enumerate(fills) if i != user_index]
    if user_index < len(fills) and any(close(f, fills[user_index], 6) for f in others):
        fail("the user's row %d is not the only one selected: %s" % (user_index + 1, fills))
    if user_index < len(fills) and len({f for f in others}) > 2:
        fail("the standings' other rows show several fills: %s" % others)
    print("the standings show %d clubs in the engine's order with their points, the user's row %d selected" %
          (len(shown), user_index + 1), flush=True)
    if len(clubs) > visible:
        # The rest of the table below: the wheel scrolls the list to its end.
        x0, y0, x1, y1 = panel.rect("StandingsScrollingList")
        xdo("mousemove", str((x0 + x1) // 2), str((y0 + y1) // 2))
        game_wait(0.3)
        for _ in range(len(clubs)):
            xdo("click", "5")
            game_wait(0.1)
        game_wait(1)
        rows = shot("standings-end")
        rest_pointer()
        for index in range(visible - (len(clubs) - visible), visible):
            place = index + len(clubs) - visible
            runs = text_runs(rows, row_box(panel, "StandingsScrollingList", index))
            if len(runs) != 9:
                fail("the scrolled standings' row %d shows %d texts: %s" % (place + 1, len(runs), runs))
            expect_width(runs[0], ink_expected(panel, str(place + 1)), "the standings' place %d" % (place + 1))
            expect_width(runs[8], ink_expected(panel, str(clubs[place]["points"])), "the points of place %d" % (place + 1))
        no_problems("the scrolled standings")
        print("scrolled to its end, the table shows places up to %d" % len(clubs), flush=True)

    # The fixtures page: the last match day played, the user's match first with its score.
    press_point(panel.point("FixturesTabButton"), 2)
    rest_pointer()
    game_wait(1)
    rows = shot("fixtures")
    day = played_days[-1]
    names = {c["slot"]: c["name"] for c in clubs}
    mine = [m for m in matches if figure(m["uDay"]) == day and league["user"] in (ref(m["pSquadHome"]), ref(m["pSquadAway"]))]
    if len(mine) != 1:
        fail("the user plays %d matches on day %d" % (len(mine), day))
    match = mine[0]
    score = "%d - %d" % (figure(match["uHomeScore"]), figure(match["uAwayScore"]))
    runs = text_runs(rows, row_box(panel, "FixturesScrollingList", 0))
    if len(runs) != 3:
        fail("the fixtures' first row shows %d texts, not 3 (home, score, away): %s" % (len(runs), runs))
    for run, text in zip(runs, (names[ref(match["pSquadHome"])], score, names[ref(match["pSquadAway"])])):
        expect_width(run, ink_expected(panel, text), "the fixtures' first row's \"%s\"" % text)
    # The stepper names the page's match day: the round's language text with the day for its "%1".
    stepper = "Match day %d" % day
    title = int(re.search(r'<style name="Title"[^>]*?size="(\d+)"', open(competitions_gfx).read()).group(1))
    left, top, right, bottom = panel.rect("StepperLabel")
    columns = bright_columns(rows, (left, top, right, bottom))
    if not columns:
        fail("the fixtures' stepper shows no text")
    expect_width((columns[0], columns[-1]), ink_expected(panel, stepper, title), "the stepper's \"%s\"" % stepper)
    no_problems("the fixtures")
    print("the fixtures page of day %d (\"%s\") starts with the user's match: %s %s %s" %
          (day, stepper, names[ref(match["pSquadHome"])], score, names[ref(match["pSquadAway"])]), flush=True)

    # A click on the leader's row opens his club information in front of the competitions; the camera stays.
    press_point(panel.point("StandingsTabButton"), 2)
    if len(clubs) > visible:
        # The list stays scrolled: the wheel brings its first row back.
        xdo("mousemove", str((x0 + x1) // 2), str((y0 + y1) // 2))
        game_wait(0.3)
        for _ in range(len(clubs)):
            xdo("click", "4")
            game_wait(0.1)
    rest_pointer()
    game_wait(1)
    shot("standings-top")
    box = row_box(panel, "StandingsScrollingList", 0)
    press_point(((box[0] + box[2]) // 2, (box[1] + box[3]) // 2), 2)
    rest_pointer()
    info_box = panel_at("ClubInfoPanelVolume", "ClubInfoPanelCamera", "GuiClubInformation.xml", 0.1)
    rows = wait_for("club information in front of the competitions at %s" % (tuple(int(v) for v in info_box),),
                    lambda r: border_at(r, club_gfx, info_box)[0], 60, "club-information")
    game_wait(2)
    rows = shot("club-information")
    placed, found = border_at(rows, club_gfx, info_box)
    if not placed:
        fail("club information did not stay at %s (%s)" % (info_box, found))
    info = Panel(club_gfx, info_box)
    top = next(c for c in clubs if shown.get(c["name"]) == 0)
    leader = top["slot"]
    squad = {r["uPlayerId"]: r for r in tables["Players"] if ref(r["pSquad"]) == leader}
    first = min(squad.values(), key=lambda r: figure(r["uShirtNumber"]))
    club_row(info, rows, full_name(first), figure(first["uShirtNumber"]), [figure(r["uShirtNumber"]) for r in squad.values()],
             "the leader %s" % top["name"])
    # Its squads' drop-down shows the club, its nations' drop-down the club's nation.
    drop_down_shows(rows, "CompetitionsDropDown", top["name"], info)
    drop_down_shows(rows, "CountryDropDown", league["nation"], info)
    squad_columns_under_headers(info, rows)
    print("club information of %s stands 0.1 in front of its volume with its players" % top["name"], flush=True)

    # Its Cancel shows the competitions again, where they stood; theirs flies the camera back to the grounds.
    press_point(info.point("Cancel"), 2)
    rest_pointer()
    wait_for("the competitions again", lambda r: border_at(r, competitions_gfx, panel.box)[0], 60, "competitions-again")
    print("club information's Cancel shows the competitions again", flush=True)
    close_screen("competitions", panel)
    end_session()
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
finally:
    kill_session()
