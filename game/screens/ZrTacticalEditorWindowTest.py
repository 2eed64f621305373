# ZrTacticalEditorWindowTest: the tactical editor on a match day, before the kick-off and in the running 3D match, as a
# person meets it in a window of an X server of the test's own (1280 x 720). A career's first day is played without a
# display; the person loads its save through the main menu; the match day opens on the pre-match panel, whose tactics
# open the editor: its pitch drawn in its grass with one keeper's token and ten field players' tokens on it. The
# pointer drags a midfielder's token 20 m forward (it stands there, nobody at its old place) and Confirm brings the
# panel back, whose Play starts the 3D match with its commands bar. The menu key (Escape) opens the pause menu over
# play; its match options (by the pointer) offer the tactics, which open the editor again with the dragged place kept.
# A click on the next formation's arrow moves tokens to another shape (the eleven still on the pitch, the dragged
# place left). The substitutions page: a midfielder's row, then a substitute's row and the change, which marks both
# rows pending in their pair's colour; back to the pitch and Confirm closes the editor and play resumes with the
# commands bar. The change waits with the fourth official (the match screen's trace tells it) until a stoppage allows
# it and is carried out with his board up; the match is played on to full time (on a raised game clock, waited on the
# trace), whose results' Cancel ends the day, and the day's save, read by the project's dump tool in a process of its
# own, holds the change: the midfielder's start and substitution, the substitute's bench and coming on. The window's
# quit request then ends btv with 0. Screenshots go into the build tree as PNG files.
# python3 ZrTacticalEditorWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import shutil
import sys

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402
import ZrWindowTestBorrow  # noqa: E402

TRACE = os.path.join(WORK, "match-trace.txt")
# The match after the editor runs on a raised game clock with fixed steps, so that it reaches full time in minutes.
SETTINGS = {
    "ZR_GAME_MATCH_TIME_SCALE": ("float", "16"),
    "ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE": ("bool", "true"),
    "ZR_ENGINE_APP_SUBSTEP_TIME_LIMIT": ("float", "0.04"),
    "ZR_GAME_MATCH_TRACE_FILE": ("ucs2", TRACE),
}
first_day = {}

ZrWindowTestSupport.install(globals())
# The commands bar's reading, the match trace's reading, the saves' tables.
install_script(globals(), "ZrMatchCommandsWindowTest.py")
install_script(globals(), "ZrMatchPlayedWindowTest.py")
install_script(globals(), "ZrRoadWindowTest.py")
ZrWindowTestBorrow.borrow_in_game_menu(globals())

editor_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiTacticalEditor2d.gfx")
subs_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiTacticalEditorSubstitutions.gfx")
# The in-game menu's column in a match: its match options stand after the settings.
MATCH_OPTIONS_ROW = 4
# The lists' rows by the theme's row height; a pending change's status in its pair's first colour.
LIST_ROW_H = 28
PAIR_ORANGE = (0xFF, 0x8A, 0x00)


def play_first_day(world):
    """The first day without a display; only its save stays, so that the load page lists the match day alone."""
    first_day["slot"] = headless_career(1)
    for folder in saves():
        if not folder.endswith("Save%d" % first_day["slot"]):
            shutil.rmtree(folder)


def editor_point(name):
    x, y, w, h = layout_rect(editor_gfx, name)
    return to_screen(x + w / 2, y + h / 2)


def pitch_box():
    """The editor's pitch on the screen, a few pixels inside its border: left, top, right, bottom."""
    x, y, w, h = layout_rect(editor_gfx, "Pitch")
    left, top = to_screen(x, y)
    right, bottom = to_screen(x + w, y + h)
    return left + 4, top + 4, right - 4, bottom - 4


def tokens(rows, style):
    """The centres of the style's tokens on the pitch: the pixels of its fill (on a 3-pixel grid) gathered into
    groups, a pixel joining a group when it lies within a token's size of the group's first pixel."""
    fill = theme_colour(editor_gfx, style, "fill")
    size = to_screen(32, 0)[0] - to_screen(0, 0)[0]
    left, top, right, bottom = pitch_box()
    groups = []
    for y in range(top, bottom, 3):
        for x in range(left, right, 3):
            if not close(rows[y][x], fill, 12):
                continue
            for group in groups:
                if abs(group[0][0] - x) <= size and abs(group[0][1] - y) <= size:
                    group.append((x, y))
                    break
            else:
                groups.append([(x, y)])
    # A token is a square of its size: a group of a few stray pixels is none.
    return sorted((sum(p[0] for p in g) / len(g), sum(p[1] for p in g) / len(g)) for g in groups
                  if len(g) >= (size // 3) ** 2 // 2)


def editor_shown(rows):
    """The pitch's grass fills most of it, one keeper's token and ten field players' tokens stand on it."""
    grass = theme_colour(editor_gfx, "Grass", "fill")
    left, top, right, bottom = pitch_box()
    points = [(x, y) for y in range(top, bottom, 8) for x in range(left, right, 8)]
    green = sum(1 for x, y in points if close(rows[y][x], grass, 12))
    return green >= len(points) * 6 // 10 and len(tokens(rows, "TokenKeeper")) == 1 and \
        len(tokens(rows, "Token")) == 10


def subs_point(name):
    x, y, w, h = layout_rect(subs_gfx, name)
    return to_screen(x + w / 2, y + h / 2)


def row_cell(list_name, column, row):
    """A list row's cell on the screen (its movie stands where the editor's does): left, top, right, bottom."""
    x, y, _, _ = layout_rect(subs_gfx, list_name)
    cx, cw = [float(v) for v in re.search(r'<node name="%s%s" kind="List" x="([0-9.]+)" w="([0-9.]+)"' %
                                           (list_name, column), open(subs_gfx).read()).groups()]
    left, top = to_screen(x + cx, y + LIST_ROW_H * row)
    right, bottom = to_screen(x + cx + cw, y + LIST_ROW_H * (row + 1))
    return left, top, right, bottom


def cell_ink(rows, cell, colour, tolerance=40):
    left, top, right, bottom = cell
    return sum(1 for py in range(top, bottom) for px in range(left, right) if close(rows[py][px], colour, tolerance))


def subs_shown(rows):
    """The substitutions page: its back and its change drawn in their styles, names inked in both lists' first rows."""
    back, change = subs_point("back"), subs_point("ChangeButton")
    quiet, button = style_colours("ButtonQuiet"), style_colours("Button")
    return any(close(rows[back[1]][back[0] - 40], quiet[s]) for s in ("fill", "over") if s in quiet) and \
        any(close(rows[change[1]][change[0] - 60], button[s]) for s in button) and \
        cell_ink(rows, row_cell("MatchPlayersList", "Name", 0), (0xFF, 0xFF, 0xFF), 60) > 20 and \
        cell_ink(rows, row_cell("SubstitutesList", "Name", 0), (0xFF, 0xFF, 0xFF), 60) > 20


def metres(m):
    """Screen pixels of m metres on the editor's pitch (6.6 stage pixels a metre)."""
    return to_screen(6.6 * m, 0)[0] - to_screen(0, 0)[0]


def drag(start, end):
    """The pointer pressed on the start, carried to the end in steps (each read by btv), let go there."""
    xdo("mousemove", str(int(start[0])), str(int(start[1])))
    settle(frames=3)
    xdo("mousedown", "1")
    settle(frames=3)
    steps = 8
    for i in range(1, steps + 1):
        xdo("mousemove", str(int(start[0] + (end[0] - start[0]) * i / steps)),
            str(int(start[1] + (end[1] - start[1]) * i / steps)))
        settle(frames=2)
    xdo("mouseup", "1")
    settle(frames=3)


start_session(settings=SETTINGS, prepare=play_first_day)
try:
    print("the career's first day was played without a display; its save is in slot %d" % first_day["slot"],
          flush=True)
    choose_newest_save()
    click("confirmButton")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))

    rows = wait_for("the pre-match panel's three buttons", prematch_panel, 240, "prematch")
    tactics, play, skip = prematch_panel(rows)

    # Before the kick-off: the panel's tactics, a midfielder dragged 20 m forward, confirmed.
    click_point(tactics)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    rows = wait_for("the tactical editor before the kick-off", editor_shown, 120, "editor-prematch")
    placed = tokens(rows, "Token")
    xs = sorted(set(int(x) for x, _ in placed))
    # The midfield's column: the field players' tokens between the rearmost and the foremost columns.
    midfield = [p for p in placed if min(xs) + 20 < p[0] < max(xs) - 20]
    if not midfield:
        fail("no midfielder's token among %s" % placed)
    start = midfield[0]
    end = (start[0] + metres(20), start[1])
    drag(start, end)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))

    def dragged(r):
        now = tokens(r, "Token")
        return len(now) == 10 and any(abs(p[0] - end[0]) <= 8 and abs(p[1] - end[1]) <= 8 for p in now) and \
            not any(abs(p[0] - start[0]) <= 8 and abs(p[1] - start[1]) <= 8 for p in now)

    rows = wait_for("the midfielder's token 20 m forward", dragged, 60, "dragged")
    print("the pointer dragged the token at %s to %s" % ((int(start[0]), int(start[1])), (int(end[0]), int(end[1]))),
          flush=True)
    click_point(editor_point("Confirm"))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    rows = wait_for("the pre-match panel after Confirm", prematch_panel, 120, "prematch-confirmed")
    tactics, play, skip = prematch_panel(rows)
    click_point(play)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    wait_for("the 3D match with its commands bar", bar_shown, 300, "match")
    print("Play started the 3D match", flush=True)
    game_wait(2)

    # The menu key over play: the pause menu's column with its match options.
    press("Escape")
    wait_for("the pause menu's match options", lambda r: column_shown(r, MATCH_OPTIONS_ROW, "Button"), 60,
             "pause-menu")
    game_wait(1)
    click_point(column_point(MATCH_OPTIONS_ROW, dx=40))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    wait_for("the match options with their tactics usable", lambda r: shows(r, "tacticalEditorBtn", "Button"), 60,
             "match-options")
    game_wait(1)
    click("tacticalEditorBtn")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    rows = wait_for("the tactical editor's pitch and its eleven tokens", editor_shown, 120, "editor")
    before = tokens(rows, "Token")
    if not any(abs(p[0] - end[0]) <= 8 and abs(p[1] - end[1]) <= 8 for p in before):
        fail("the dragged place is not kept in the match: tokens at %s" % before)
    print("the tactics opened the editor: tokens at %s" % [(int(x), int(y)) for x, y in before], flush=True)

    # The next formation by the pointer: tokens move to another shape.
    click_point(editor_point("NextFormation"))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    game_wait(1)

    def moved(r):
        now = tokens(r, "Token")
        if len(now) != 10 or len(tokens(r, "TokenKeeper")) != 1:
            return False
        # Matched each to its nearest before: some token stands well away from every place of the old shape, and
        # the dragged place is the new shape's no more.
        far = [p for p in now if min(abs(p[0] - q[0]) + abs(p[1] - q[1]) for q in before) > 12]
        return bool(far) and not any(abs(p[0] - end[0]) <= 4 and abs(p[1] - end[1]) <= 4 for p in now)

    rows = wait_for("tokens on the next formation's shape and its name", moved, 60, "next-formation")
    after = tokens(rows, "Token")
    print("the next formation moved tokens to %s" % [(int(x), int(y)) for x, y in after], flush=True)

    # The substitutions page: a midfielder's row (the seventh, in position order), the first substitute's row and the
    # change mark both pending in their pair's colour.
    click_point(editor_point("SubstitutionsButton"))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    rows = wait_for("the substitutions page with both lists", subs_shown, 60, "substitutions")
    field_row, bench_row = 6, 0
    for cell in (row_cell("MatchPlayersList", "Name", field_row), row_cell("SubstitutesList", "Name", bench_row)):
        click_point(((cell[0] + cell[2]) // 2, (cell[1] + cell[3]) // 2))
        xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    click_point(subs_point("ChangeButton"))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    rows = wait_for("the change pending on both rows in its pair's colour", lambda r: subs_shown(r) and
                    cell_ink(r, row_cell("MatchPlayersList", "Status", field_row), PAIR_ORANGE) > 20 and
                    cell_ink(r, row_cell("SubstitutesList", "Status", bench_row), PAIR_ORANGE) > 20, 60,
                    "substitution-pending")
    others = [row for row in range(11) if row != field_row and
              cell_ink(rows, row_cell("MatchPlayersList", "Status", row), PAIR_ORANGE) > 0]
    if others:
        fail("rows %s of the field's list show a pending change too" % others)
    print("the change is pending: the field's row %d and the bench's row %d in the pair's orange" %
          (field_row, bench_row), flush=True)
    click_point(subs_point("back"))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    wait_for("the pitch again after back", editor_shown, 60, "substitutions-back")

    # Confirmed: the editor goes and play resumes with the commands bar.
    since = len(trace_lines())
    click_point(editor_point("Confirm"))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    wait_for("play again with the commands bar", bar_shown, 120, "resumed")
    print("Confirm closed the editor and play resumed", flush=True)

    # The change waits with the fourth official for a stoppage that allows it, then is carried out with his board up;
    # the match is played on to full time (its replays ended by the menu key).
    pending, _ = wait_trace("the change waiting for a stoppage", lambda l: l.substitution == 1, 120, "pending", since)
    under_way, rows = wait_trace("the change carried out", lambda l: l.substitution == 2 or l.code == MATCH_OVER,
                                 2400, "board", pending)
    if trace_lines()[under_way].substitution != 2:
        fail("the change was still waiting at full time")
    settle(frames=3)
    shot("board-raised")
    done, rows = wait_trace("the change made", lambda l: l.substitution == 0, 900, "substituted", under_way)
    wait_trace("full time", lambda l: l.code == MATCH_OVER or l.state == RESULT, 2400, "full-time", done)
    wait_for("the match's results", results_shown, 300, "results")
    x, y, w, h = results_cancel()
    click_point(to_screen(x + w / 2, y + h / 2))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H * 3 // 4))
    wait_for("the next club-grounds day", lambda r: hud_shown(r) or tip_shown(r), 600, "next-day")
    print("the results' Cancel ended the day: the next club-grounds day shows", flush=True)

    # The day's save, read by the dump tool in a process of its own: the user's side's starters and the change.
    tables = save_tables(newest_save())
    squad = tables["UserSquads"][0]["pSquad"]
    ours = {}
    for r in tables["MatchesStatistics"]:
        if r.get("pSquad") == squad:
            ours.setdefault(r["pCalendarMatch"], {}).setdefault(r["pPlayer"], set()).add(int(r["eAction"]))
    matches = [m for m, players in ours.items() if sum(1 for a in players.values() if 8 in a) == 11]
    if len(matches) != 1:
        fail("the save holds %d matches with the user side's eleven starters" % len(matches))
    actions = ours[matches[0]]
    went_off = [p for p, a in actions.items() if 10 in a]
    came_on = [p for p, a in actions.items() if 11 in a]
    if len(went_off) != 1 or len(came_on) != 1 or 8 not in actions[went_off[0]] or 9 not in actions[came_on[0]]:
        fail("the save's user rows do not hold the change (off %s, on %s): %s" % (went_off, came_on, actions))
    print("the day's save holds the change: %s started and went off, %s sat on the bench and came on" %
          (went_off[0], came_on[0]), flush=True)
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
