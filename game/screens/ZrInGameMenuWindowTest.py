# ZrInGameMenuWindowTest: the in-game menu over the club grounds of a running career, as a person uses it, in a window
# of an X server of the test's own. Escape opens the menu: its column holds Resume (not New game), Load game, Save,
# Settings and Quit, one under the other with none over another; Save opens the save page, whose free slot and
# Confirm copy the day's save into a slot of its own (whole, with no staging folder left), which the page then lists
# with its texts in that row and a free row under it that reads "New save"; the footer's Back leads to
# the column, whose Resume closes the menu and gives the HUD back. The window's quit request ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrInGameMenuWindowTest.py BTV WORLD GAMEDATA WORK
import os
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

# The in-game column from the top: each button's layout name and style.
COLUMN = [("NewGameBtn", "Button"), ("LoadBtn", "Button"), ("SaveBtn", "Button"), ("SettingsBtn", "Button"),
          ("QuitBtn", "ButtonQuiet")]


def column_rect(row):
    """The stage rectangle of the column's row: the shown buttons stack from the first one's place, each its own
    height and the panel's stack gap apart."""
    x, y, w, h = layout_rect(menu_gfx, "NewGameBtn")
    gap = float(re.search(r'name="BackgroundClip"[^>]*\bstack="([0-9.]+)"', open(menu_gfx).read()).group(1))
    return x, y + row * (h + gap), w, h


def column_point(row, dx=4):
    x, y, w, h = column_rect(row)
    return to_screen(x + dx, y + h / 2)


def column_shown(rows, row, style):
    x, y = column_point(row)
    colours = style_colours(style)
    return any(close(rows[y][x], colours[s]) for s in ("fill", "over") if s in colours)


def column_ink(rows, row, ink):
    """The ink span of the row's caption, in screen pixels (0 without ink)."""
    x0, y0, w, h = column_rect(row)
    left, top = to_screen(x0, y0)
    right, bottom = to_screen(x0 + w, y0 + h)
    columns = [x for x in range(left + 3, right - 3)
               if any(close(rows[y][x], ink, 60) for y in range(top + 3, bottom - 3))]
    return columns[-1] - columns[0] + 1 if columns else 0


def menu_shown(rows):
    return all(column_shown(rows, row, style) for row, (_, style) in enumerate(COLUMN))


def press_at(point):
    # The pointer stays over the button for frames btv has run, not a time: under load a click half a second after
    # the move came before btv had read the pointer's arrival, and was lost.
    xdo("mousemove", str(point[0]), str(point[1]))
    settle()
    xdo("click", "1")
    settle()
    # Away again, off the buttons and the window's scrolling edges.
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 4))


def slot_text_ink(rows, name, column):
    """The light pixels of a slot row's text column (0 the left, 1 the right; the row's crest stands at its left end,
    a square of its height): its texts over the row's fill."""
    x, y, w, h = layout_rect(pages_gfx, name)
    left = x + h + (w - h) * column / 2
    l, t = to_screen(left + 2, y + 2)
    r, b = to_screen(left + (w - h) / 2 - 2, y + h - 2)
    return sum(1 for yy in range(t, b) for xx in range(l, r) if min(rows[yy][xx]) >= 0x80)


def slot_folder(slot):
    found = [f for f in saves() if os.path.basename(f) == "Save%d" % slot]
    return found[0] if found else None


def in_game_menu_checks():
    """On the grounds after walk_to_grounds: the in-game menu's column, its save page's copy of the day's save, Back
    and Resume."""
    wait_for("the HUD's buttons", hud_shown, 60, "hud")
    before = set(saves())

    # Escape: the column of a running game, every button in its own row.
    game_wait(2)
    press("Escape")
    rows = wait_for("in-game menu", menu_shown, 30, "menu")
    buttons = style_colours("Button")
    for row, (name, style) in enumerate(COLUMN):
        if column_ink(rows, row, style_colours(style)["text"]) < 20:
            fail("the column's row %d (%s) holds no caption" % (row, name))
    # Below the last row the panel's margin: no sixth button.
    x, y = column_point(len(COLUMN))
    if any(close(rows[y][x], buttons[s]) for s in ("fill", "over")):
        fail("a sixth button shows under Quit at %s" % ((x, y),))
    # Resume, not New game: the first caption is clearly narrower than Load game's.
    resume, load = column_ink(rows, 0, buttons["text"]), column_ink(rows, 1, buttons["text"])
    if not resume < 0.85 * load:
        fail("the first button does not read Resume (ink %d px against Load game's %d px)" % (resume, load))
    print("Escape opened the in-game menu: Resume, Load game, Save, Settings, Quit, one per row", flush=True)

    # Save: the save page's free slot and Confirm copy the day's save into a slot of its own.
    press_at(column_point(2, 60))
    x, y, w, h = layout_rect(pages_gfx, "saveButton1")
    slot_edge = to_screen(x + w - 10, y + h / 2)
    wait_for("the save page", lambda r: any(close(r[slot_edge[1]][slot_edge[0]], buttons[s])
                                            for s in ("fill", "over", "selected")), 30, "save-page")
    settle(frames=5)
    press_at(to_screen(x + w / 2, y + h / 2))
    # The chosen slot enables Confirm; it is clicked once the page shows it enabled.
    wait_for("the save page's Confirm enabled by the chosen slot", lambda r: shows(r, "confirmButton", "Button",
                                                                                ("fill", "over")), 30, "slot-chosen")
    press_at(node_centre("confirmButton"))
    limit = guard(60)
    while slot_folder(15) is None:
        if limit.expired():
            fail("no save in slot 15 after the save page's Confirm (saves: %s)" % sorted(saves()))
        time.sleep(1)
    saved = slot_folder(15)
    source = sorted(before)[-1] if len(before) == 1 else None
    if source:
        names = sorted(os.listdir(source))
        if sorted(os.listdir(saved)) != names:
            fail("slot 15 holds %s, the day's save %s" % (sorted(os.listdir(saved)), names))
        for name in names:
            if open(os.path.join(saved, name), "rb").read() != open(os.path.join(source, name), "rb").read():
                fail("slot 15's %s differs from the day's save" % name)
    leftovers = [n for n in os.listdir(os.path.dirname(saved)) if n.startswith(("Staging", "Replaced"))]
    if leftovers:
        fail("the save left %s beside the slots" % leftovers)
    # The page lists the new save in the chosen row (its date, club and week on the left, the day, manager and season
    # on the right) from the frame after the save: the row is waited for, not taken from the first shot.
    rows = wait_for("the saved slot's texts", lambda r: slot_text_ink(r, "saveButton1", 0) >= 40 and
                    slot_text_ink(r, "saveButton1", 1) >= 40, 20, "saved")
    # The free row under it reads its caption ("New save") where its first text stands, and nothing else.
    free_left, free_right = slot_text_ink(rows, "saveButton2", 0), slot_text_ink(rows, "saveButton2", 1)
    if free_right or not 0 < free_left < slot_text_ink(rows, "saveButton1", 0):
        fail("the free row under the saved slot holds %d and %d ink pixels, not its caption alone" %
             (free_left, free_right))
    print("the save page copied the day's save into slot 15 and lists it (%d and %d ink pixels)" %
          (slot_text_ink(rows, "saveButton1", 0), slot_text_ink(rows, "saveButton1", 1)), flush=True)

    # The footer's Back leads to the column, then Resume: the menu goes and the HUD is back.
    press_at(node_centre("backButton"))
    wait_for("the column again", menu_shown, 30, "column-again")
    settle(frames=5)
    press_at(column_point(0, 60))
    wait_for("the grounds again", lambda r: not column_shown(r, 1, "Button") and hud_shown(r), 30, "resumed")
    print("Resume closed the menu", flush=True)


# Alone, this script walks a new career to the grounds for its checks; the HUD's window test runs them in its own walk.
if __name__ == "__main__":
    start_session()
    try:
        walk_to_grounds()
        in_game_menu_checks()
        end_session()
    finally:
        kill_session()
    print("in-game menu window test passed")
