# ZrPreMatchWindowTest: the user's match day with the pre-match panel (on by default, "ZR_GAME_MATCH_PREMATCH_PANEL"),
# as a person meets it in a window of an X server of the test's own. A career's first day is played without a display;
# the person loads its save through the main menu; the match day opens on the panel in the stadium with its three
# buttons (tactics, play, skip); by the keys alone (the focus moved with the arrows, pressed with Return) Skip shows the
# box that confirms it (and that press does not confirm it too), whose Cancel brings the panel back; then by the pointer
# where the buttons are drawn, Skip shows the box again, its Cancel brings the panel back and Play starts the 3D match:
# the teams presentation shows both sides' panels with their eleven inked rows and ends; the match runs with the
# commands bar at the bottom centre, the radar at the bottom right and the clock bar reading 0 and 0; Escape pauses it
# under the in-game menu, over which no radar stands, and Escape again resumes it with the commands bar and the radar
# back and the match clock going on; the HUD's tactical editor button opens the editor (no radar over it), whose arrow
# names another formation and whose Confirm gives the running match back. The window's quit request then ends btv with
# 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrPreMatchWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import shutil
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The commands bar's reading and the in-game menu's column.
install_script(globals(), "ZrMatchCommandsWindowTest.py")
install_script(globals(), "ZrInGameMenuWindowTest.py")

# The radar's frame by its default layout: 20 % of the window's height, centred at 75 % of it; a translucent green
# frame 1.25 % of the height wide around the pitch. Its top and bottom edges do not depend on the pitch's shape.
RADAR_TOP = int(round(SCREEN_H * (0.75 - 0.1 - 0.0125)))
RADAR_BOTTOM = int(round(SCREEN_H * (0.75 + 0.1 + 0.0125)))
RADAR_COLUMNS = range(int(SCREEN_W * 0.8) - 50, int(SCREEN_W * 0.8) + 50, 5)

SETTINGS = {}
first_day = {}


def greenness(colour):
    r, g, b = colour
    return g - (r + b) / 2.0


def radar_steps(rows):
    """How much greener the rows just inside the radar frame's top and bottom edges are than the rows just outside
    them (the frame tints what lies under it green), each a mean over the frame's middle columns."""
    def mean(ys):
        return sum(greenness(rows[y][x]) for y in ys for x in RADAR_COLUMNS) / (len(ys) * len(RADAR_COLUMNS))

    top = mean(range(RADAR_TOP + 2, RADAR_TOP + 6)) - mean(range(RADAR_TOP - 6, RADAR_TOP - 2))
    bottom = mean(range(RADAR_BOTTOM - 6, RADAR_BOTTOM - 2)) - mean(range(RADAR_BOTTOM + 2, RADAR_BOTTOM + 6))
    return top, bottom


def radar_shown(rows):
    return min(radar_steps(rows)) > 12


def radar_absent(rows):
    return max(abs(step) for step in radar_steps(rows)) < 6


# The match clock bar at the top left, at the stage's scale from the window's corner.
INFO_GFX = os.path.join(GAMEDATA, "Flash", "GuiMatchInfoOverlay.gfx")
INFO_SCALE = SCREEN_H / STAGE_H
DIGITS_INK = (0xF2, 0xF5, 0xF7)
CLOCK_INK = (0xFF, 0xD1, 0x66)


def label_ink(rows, name, ink):
    """The label's ink: its pixels near the ink colour, as places within the label's rectangle."""
    x, y, w, h = [v * INFO_SCALE for v in layout_rect(INFO_GFX, name)]
    return frozenset((px - int(x), py - int(y)) for py in range(int(y), int(y + h)) for px in range(int(x), int(x + w))
                     if close(rows[py][px], ink, 60))


def reads_nought(ink):
    """A ring of ink: on its middle row ink at both sides and none at its centre."""
    if len(ink) < 20:
        return False
    xs, ys = [p[0] for p in ink], [p[1] for p in ink]
    cx, cy = (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
    row = [p[0] for p in ink if p[1] == cy]
    return bool(row) and min(row) < cx - 2 and max(row) > cx + 2 and (cx, cy) not in ink


def clock_ink(rows):
    return label_ink(rows, "InfoTimeLabelMinutes", CLOCK_INK), label_ink(rows, "InfoTimeLabelSecond", CLOCK_INK)


# The match-info panel at the top right (its tactical editor shortcut) and the tactical editor over the stage.
MATCH_INFO_GFX = os.path.join(GAMEDATA, "Flash", "ZrGuiMatchInfo.gfx")
EDITOR_GFX = os.path.join(GAMEDATA, "Flash", "ZrGuiTacticalEditor2d.gfx")


def shortcut_point():
    """The centre of the HUD's tactical editor button: the panel's movie at the window's top right corner."""
    width = float(re.search(r'<movie width="(\d+)"', open(MATCH_INFO_GFX).read()).group(1))
    x, y, w, h = layout_rect(MATCH_INFO_GFX, "tacticalEditorShortcutBtn")
    return int(SCREEN_W - (width - x - w / 2) * INFO_SCALE), int((y + h / 2) * INFO_SCALE)


def editor_point(name, dx=None):
    x, y, w, h = layout_rect(EDITOR_GFX, name)
    return to_screen(x + (w / 2 if dx is None else dx), y + h / 2)


def editor_shown(rows):
    """The tactical editor: its Confirm and its next formation's arrow drawn in their styles."""
    confirm, arrow = editor_point("Confirm", 4), editor_point("NextFormation", 4)
    buttons, quiet = style_colours("Button"), style_colours("ButtonQuiet")
    return any(close(rows[confirm[1]][confirm[0]], buttons[s]) for s in ("fill", "over")) and \
        any(close(rows[arrow[1]][arrow[0]], quiet[s]) for s in ("fill", "over") if s in quiet)


def formation_ink(rows):
    """The formation name's light pixels, as screen places."""
    x, y, w, h = layout_rect(EDITOR_GFX, "FormationName")
    left, top = to_screen(x, y)
    right, bottom = to_screen(x + w, y + h)
    return frozenset((px, py) for py in range(top, bottom) for px in range(left, right) if min(rows[py][px]) > 0xC0)


def match_paused_under_menu(rows):
    return column_shown(rows, 0, "Button") and not bar_shown(rows)


# The teams presentation (ZrGuiTeamspresentation.gfx, 1024 x 608, centred, drawn at its own size in this window): each
# side's panel in its ground colour, its eleven rows 34 pixels apart.
PRESENTATION_LEFT, PRESENTATION_TOP = (SCREEN_W - 1024) // 2, (SCREEN_H - 608) // 2
PRESENTATION_SIDES = (32, 528)
PRESENTATION_GROUND = (0x15, 0x21, 0x2D)


def presentation_ground(rows, side):
    """The side's panel in its ground colour at its four inner corners."""
    x0, y0 = PRESENTATION_LEFT + PRESENTATION_SIDES[side], PRESENTATION_TOP + 24
    points = [(x0 + 4, y0 + 4), (x0 + 460, y0 + 4), (x0 + 4, y0 + 556), (x0 + 460, y0 + 556)]
    return all(max(abs(a - b) for a, b in zip(rows[y][x], PRESENTATION_GROUND)) <= 6 for x, y in points)


def presentation_rows(rows, side):
    """The light pixels of each of the side's eleven rows, within the row's own label."""
    x0 = PRESENTATION_LEFT + PRESENTATION_SIDES[side] + 24
    counts = []
    for i in range(11):
        y0 = PRESENTATION_TOP + 24 + 176 + 34 * i
        counts.append(sum(1 for y in range(y0 + 2, y0 + 28) for x in range(x0, x0 + 416)
                          if min(rows[y][x]) >= 0xC0))
    return counts


def presentation_shown(rows):
    return all(presentation_ground(rows, side) and min(presentation_rows(rows, side)) >= 30 for side in (0, 1))


def play_first_day(world):
    """The first day without a display; only its save stays, so that the load page lists the match day alone."""
    first_day["slot"] = headless_career(1)
    for folder in saves():
        if not folder.endswith("Save%d" % first_day["slot"]):
            shutil.rmtree(folder)


start_session(settings=SETTINGS, prepare=play_first_day)
try:
    rows = open_prematch_panel()
    tactics, play, skip = prematch_panel(rows)
    print("the pre-match panel shows tactics at %s, play at %s and skip at %s" % (tactics, play, skip), flush=True)
    press("Right")
    press("Right")
    press("Return")
    rows = wait_for("the skip box", prematch_box, 60, "skip-box")
    confirm, cancel = prematch_box(rows)
    print("Skip showed its box: confirm at %s, cancel at %s" % (confirm, cancel), flush=True)
    press("Right")
    press("Return")
    rows = wait_for("the panel back after Cancel", prematch_panel, 60, "prematch-again")
    tactics, play, skip = prematch_panel(rows)
    print("Cancel brought the panel back", flush=True)
    # The pointer: where the plane draws Skip, then its box's Cancel, then Play.
    click_point(skip)
    rows = wait_for("the skip box after a click on Skip", prematch_box, 60, "skip-box-pointer")
    confirm, cancel = prematch_box(rows)
    print("a click on Skip showed its box", flush=True)
    click_point(cancel)
    rows = wait_for("the panel back after a click on Cancel", prematch_panel, 60, "prematch-pointer")
    tactics, play, skip = prematch_panel(rows)
    print("a click on Cancel brought the panel back", flush=True)
    click_point(play)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    rows = wait_for("the teams presentation with both line-ups", presentation_shown, 300, "presentation")
    print("the teams presentation shows both sides' eleven rows (%s light pixels a row at the least)" %
          min(min(presentation_rows(rows, side)) for side in (0, 1)), flush=True)
    rows = wait_for("the teams presentation's end and the 3D match with its commands bar",
                    lambda r: not presentation_ground(r, 0) and not presentation_ground(r, 1) and bar_shown(r), 300,
                    "match")
    print("Play started the 3D match: the commands bar shows its eight command icons", flush=True)
    if not charge_full(rows):
        fail("the charge bar is not full at the match's start")
    rows = wait_for("the radar at the bottom right", lambda r: bar_shown(r) and radar_shown(r), 60, "radar")
    print("the radar's frame tints the edges of its rectangle: %.1f and %.1f" % radar_steps(rows), flush=True)
    # The commands bar stays below the radar's frame: by the layouts, and in the picture the frame's bottom edge
    # shows over the columns the bar shares with it.
    bar_x, bar_top, bar_w, _ = BOXES["CommandsBack"]
    if bar_top <= RADAR_BOTTOM + 1:
        fail("the commands bar's top (%.1f) reaches the radar's frame (bottom %d)" % (bar_top, RADAR_BOTTOM))
    shared = [x for x in RADAR_COLUMNS if x < bar_x + bar_w]
    if not shared:
        fail("the commands bar shares no column with the radar's frame")
    shared_step = (sum(greenness(rows[y][x]) for y in range(RADAR_BOTTOM - 6, RADAR_BOTTOM - 2) for x in shared) -
                   sum(greenness(rows[y][x]) for y in range(RADAR_BOTTOM + 2, RADAR_BOTTOM + 6) for x in shared)) / (
                       4.0 * len(shared))
    if shared_step <= 12:
        fail("the radar's bottom edge does not show over the commands bar's columns (step %.1f)" % shared_step)
    print("the commands bar's top %.1f stands below the radar's frame (%d); its bottom edge shows over the %d "
          "columns they share (step %.1f)" % (bar_top, RADAR_BOTTOM, len(shared), shared_step), flush=True)
    # The clock bar: "0" and "0", one glyph inked alike on both sides, and the running clock.
    home, away = label_ink(rows, "InfoHomeTeamScore", DIGITS_INK), label_ink(rows, "InfoAwayTeamScore", DIGITS_INK)
    if not (reads_nought(home) and home == away):
        fail("the score does not read 0 and 0 (%d and %d ink pixels)" % (len(home), len(away)))
    clock_before = clock_ink(rows)
    if not all(clock_before):
        fail("the match clock shows no minutes or seconds")
    print("the clock bar reads 0 and 0 (%d ink pixels each)" % len(home), flush=True)
    # The in-game menu pauses the match; the radar is the HUD's and does not stand over the menu.
    press("Escape")
    rows = wait_for("the in-game menu over the paused match", match_paused_under_menu, 60, "match-menu")
    settle(frames=5)
    rows = shot("match-menu-settled")
    if not match_paused_under_menu(rows):
        fail("the in-game menu did not stay over the paused match")
    if not radar_absent(rows):
        fail("the radar stands over the in-game menu (its edges' steps %.1f and %.1f)" % radar_steps(rows))
    print("Escape paused the match under the in-game menu, with no radar over it (edges %.1f and %.1f)" %
          radar_steps(rows), flush=True)
    press("Escape")
    rows = wait_for("the match resumed with its radar", lambda r: bar_shown(r) and radar_shown(r) and
                    not column_shown(r, 0, "Button"), 60, "match-resumed")
    print("Escape again resumed the match: the commands bar and the radar back", flush=True)
    wait_for("the match clock gone on", lambda r: all(clock_ink(r)) and clock_ink(r) != clock_before, 60,
             "clock-running")
    print("the match clock has gone on since before the menu", flush=True)
    # The HUD's tactical editor button: the editor over the match; its arrow names another formation, and its
    # Confirm gives the running match back.
    click_point(shortcut_point())
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    rows = wait_for("the tactical editor from the HUD's button", editor_shown, 120, "tactics")
    if radar_shown(rows):
        fail("the radar stands over the tactical editor")
    formation = formation_ink(rows)
    if len(formation) < 20:
        fail("the tactical editor names no formation")
    print("the HUD's button opened the tactical editor (its formation named by %d light pixels), no radar over it" %
          len(formation), flush=True)
    click_point(editor_point("NextFormation"))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 8))
    wait_for("another formation named", lambda r: editor_shown(r) and len(formation_ink(r)) >= 20 and
             formation_ink(r) != formation, 60, "tactics-next")
    print("the next formation's arrow named another formation", flush=True)
    shot("tactics-chosen")
    click_point(editor_point("Confirm"))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    rows = wait_for("the match back after Confirm", lambda r: not editor_shown(r) and bar_shown(r) and
                    all(clock_ink(r)), 120, "tactics-confirmed")
    clock_before = clock_ink(rows)
    wait_for("the match clock going on after the editor", lambda r: all(clock_ink(r)) and clock_ink(r) != clock_before,
             60, "tactics-clock")
    print("Confirm gave the running match back, its clock going on", flush=True)
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
