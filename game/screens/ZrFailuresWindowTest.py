# ZrFailuresWindowTest: failures a person may meet, in a window of an X server of the test's own, each in a session
# of its own. A driver without OpenGL 3.3 (BTV_GL_UNAVAILABLE, which the OpenGL device honours): btv shows no black
# window but a message box that says so, writes the same cause in one "btv: " line, and ends with 1 once the box's OK
# is taken (its Enter key). A welcome movie gone from the game's files: a message box and one "btv: " line say so, and
# once the box is taken the game goes on to its first question, drawn; the window's quit request then ends it with 0.
# A damaged save beside whole ones (every file of its slot overwritten): the load page's box says a save was left out,
# the page lists the whole ones alone, and one "btv: " line names the slot it leaves out; the damaged slot's files
# stay as they were. A save folder that cannot be written (running as root, a plain file stands where the save page's
# new slot folder must go): the in-game save page's Confirm shows a box that says the game was not saved, one "btv: "
# line says so, the day's save and the file stay as they were, and once the box is taken the save page shows again.
# Screenshots go into the build tree as PNG files.
# python3 ZrFailuresWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import shutil
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

CAUSE = "btv: cannot make an OpenGL 3.3 context"


def viewable_windows():
    """The top-level windows mapped on the screen: {name: id} (xdotool's search misses the box's window)."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True).stdout
    found = {}
    for wid, name in re.findall(r'^\s+(0x[0-9a-f]+) "([^"]*)"', tree, re.M):
        state = subprocess.run(["xwininfo", "-id", wid], env=env, capture_output=True, text=True).stdout
        if "IsViewable" in state:
            found[name] = wid
    return found


def message_box(seconds=60):
    """The id of the message box's window, once it is mapped."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if btv.poll() is not None:
            fail("btv ended with %d before any message box; see %s" % (btv.returncode, log.name))
        found = viewable_windows()
        if "Application message" in found:
            return found["Application message"], found
        time.sleep(0.5)
    fail("no message box within %d s" % seconds)


BASE = WORK
BUILD_WORLD = WORLD


def take_box(box):
    xdo("key", "--window", box, "Return")


def btv_lines():
    log.flush()
    return [line for line in open(log.name).read().splitlines() if line.startswith("btv: ")]


def box_geometry(box):
    geometry = dict(line.split("=", 1) for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", box], env=env, capture_output=True, text=True).stdout.split()
        if "=" in line)
    return tuple(int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def box_painted(box, name):
    """The shot once the mapped box has painted anything (a second colour inside it); btv's frames stand still
    while its box asks, so the wait is for the box itself, not for a time."""
    def painted(rows):
        x, y, w, h = box_geometry(box)
        return len({rows[j][i] for j in range(y, min(y + h, SCREEN_H), 2)
                    for i in range(x, min(x + w, SCREEN_W), 2)}) >= 2
    return wait_for("the message box painted", painted, 30, name)


def box_inked(rows, box):
    x, y, w, h = box_geometry(box)
    # The box holds its text: more than one colour inside it (a blank window would be one).
    colours = {rows[j][i] for j in range(y, min(y + h, SCREEN_H), 2) for i in range(x, min(x + w, SCREEN_W), 2)}
    if len(colours) < 2:
        fail("the message box at %d,%d (%dx%d) is blank" % (x, y, w, h))
    return x, y, w, h


started = time.time()
# No OpenGL 3.3.
WORK = os.path.join(BASE, "nogl")
os.environ["BTV_GL_UNAVAILABLE"] = "1"
try:
    start_session()
finally:
    os.environ.pop("BTV_GL_UNAVAILABLE")
try:
    box, shown = message_box()
    # No black game window stands beside it.
    if len(shown) != 1:
        fail("windows shown beside the message box: %s" % sorted(shown))
    x, y, w, h = box_inked(box_painted(box, "no-gl-box"), box)
    print("no OpenGL 3.3: the message box shows at %d,%d, %dx%d" % (x, y, w, h), flush=True)
    take_box(box)
    try:
        code = btv.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("btv did not end once the message box was taken")
    if code != 1:
        fail("btv ended with %d after the failure (1 expected)" % code)
    lines = btv_lines()
    if len(lines) != 1 or not lines[0].startswith(CAUSE):
        fail("the failure's lines: %s" % lines)
    print("the failure's one line: %s" % lines[0], flush=True)
finally:
    kill_session()

# A welcome movie gone from a copy of the world.
WORK = os.path.join(BASE, "nomovie")
start_session(settings={"ZR_LAUNCHPAD_WELCOME_VIDEO_PATH": ("ucs2", "Videos/welcome.ogv")},
              prepare=lambda world: os.remove(os.path.join(world, "Videos", "welcome.ogv")))
try:
    box, shown = message_box()
    x, y, w, h = box_inked(box_painted(box, "no-movie-box"), box)
    lines = btv_lines()
    if len(lines) != 1 or "welcome movie" not in lines[0] or "missing" not in lines[0]:
        fail("the missing movie's lines: %s" % lines)
    print("a missing movie: the message box shows at %d,%d, %dx%d; %s" % (x, y, w, h, lines[0]), flush=True)
    take_box(box)
    wait_for("language question after the missing movie", lambda r: shows(r, "LanguageConfirmButton", "Button"),
             240, "no-movie-language")
    if len(btv_lines()) != 1:
        fail("more lines after the missing movie: %s" % btv_lines())
    print("the game went on to its first question", flush=True)
    end_session()
finally:
    kill_session()
# A damaged save in the load page's list.
WORK = os.path.join(BASE, "damaged")
# The build's world again: the last session played a copy without its movie.
WORLD = BUILD_WORLD
made = {}


def damaged_beside_whole(world):
    """A day of a career played headless, then a copy of its last slot as slot 16 with every file overwritten."""
    slot = headless_career(1)
    made["count"] = len(saves())
    whole = [f for f in saves() if f.endswith("Save%d" % slot)][0]
    made["damaged"] = os.path.join(os.path.dirname(whole), "Save16")
    shutil.copytree(whole, made["damaged"])
    for name in os.listdir(made["damaged"]):
        with open(os.path.join(made["damaged"], name), "wb") as out:
            out.write(b"not a save")


start_session(prepare=damaged_beside_whole)
try:
    count, damaged = made["count"], made["damaged"]
    kept = {name: open(os.path.join(damaged, name), "rb").read() for name in os.listdir(damaged)}
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "damaged-language")
    game_wait(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 60, "damaged-menu")
    game_wait(2)
    click("LoadBtn")
    pages_career_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiMainMenuCareerPages.gfx")
    colours = style_colours("Button")

    def row_shown(rows, n):
        x, y, w, h = layout_rect(pages_career_gfx, "loadButton%d" % n)
        edge = to_screen(x + w - 10, y + h / 2)
        return any(close(rows[edge[1]][edge[0]], colours[s]) for s in ("fill", "over", "selected"))

    # The page's box says as well that a save was left out; its button takes it and the page stays.
    title = theme_colour(theme_gfx, "Title", "text")
    wait_for("the box that says a save was left out", lambda r: shows(r, "popupConfirmBtn", "Button") and
             inked(r, "popupWarningTitle", title, 0) >= 30, 30, "damaged-box")
    print("a damaged save: the load page's box says it is left out", flush=True)
    game_wait(1)
    click("popupConfirmBtn")
    rows = wait_for("the load page", lambda r: row_shown(r, 1) and not shows(r, "popupConfirmBtn", "Button"), 30,
                    "damaged-load-page")
    game_wait(2)
    rows = shot("damaged-load-page")
    listed = [n for n in range(1, 6) if row_shown(rows, n)]
    if listed != list(range(1, count + 1)):
        fail("the load page lists rows %s for %d whole saves" % (listed, count))
    lines = [line for line in btv_lines() if "slot 16" in line]
    if len(lines) != 1:
        fail("the damaged slot's lines: %s" % btv_lines())
    if {name: open(os.path.join(damaged, name), "rb").read() for name in os.listdir(damaged)} != kept:
        fail("the damaged slot's files changed")
    print("a damaged save: the load page lists the %d whole ones alone; %s" % (count, lines[0]), flush=True)
    end_session()
finally:
    kill_session()

# A save folder that cannot be written: the in-game save page's new slot.
WORK = os.path.join(BASE, "unwritable")
made = {}


def file_in_the_way(world):
    """A plain file where the save page's first slot folder (15) must be made."""
    root = os.path.join(WORK, "home", "Saved Games", "Zorvane", "Btv")
    os.makedirs(root)
    made["file"] = os.path.join(root, "Save15")
    with open(made["file"], "wb") as out:
        out.write(b"not a folder")


def files_of(folder):
    return {name: open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder))}


def column_point(row, dx=4):
    """A point of the in-game column's row: the shown buttons stack from the first one's place."""
    x, y, w, h = layout_rect(menu_gfx, "NewGameBtn")
    gap = float(re.search(r'name="BackgroundClip"[^>]*\bstack="([0-9.]+)"', open(menu_gfx).read()).group(1))
    return to_screen(x + dx, y + row * (h + gap) + h / 2)


def press_at(point):
    # The pointer stays over the button for frames btv has run, not a time: under load a click half a second after
    # the move came before btv had read the pointer's arrival, and was lost.
    xdo("mousemove", str(point[0]), str(point[1]))
    settle()
    xdo("click", "1")
    settle()
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 4))


start_session(prepare=file_in_the_way)
try:
    walk_to_grounds()
    wait_for("the HUD's buttons", hud_shown, 60, "unwritable-hud")
    before = saves()
    if len(before) != 1:
        fail("the new career wrote %s" % sorted(before))
    kept = files_of(before[0])
    lines_before = len(btv_lines())
    game_wait(2)
    press("Escape")
    buttons = style_colours("Button")
    save_row = column_point(2, 60)
    wait_for("in-game menu", lambda r: any(close(r[save_row[1]][save_row[0]], buttons[s]) for s in ("fill", "over")),
             30, "unwritable-menu")
    press_at(save_row)
    x, y, w, h = layout_rect(pages_gfx, "saveButton1")
    slot_edge = to_screen(x + w - 10, y + h / 2)

    def save_page(rows):
        return any(close(rows[slot_edge[1]][slot_edge[0]], buttons[s]) for s in ("fill", "over", "selected"))

    wait_for("the save page", save_page, 30, "unwritable-save-page")
    settle(frames=5)
    press_at(to_screen(x + w / 2, y + h / 2))
    # The chosen slot enables Confirm; it is clicked once the page shows it enabled.
    wait_for("the save page's Confirm enabled by the chosen slot", lambda r: shows(r, "confirmButton", "Button",
                                                                                ("fill", "over")), 30,
             "unwritable-slot-chosen")
    press_at(node_centre("confirmButton"))
    title = theme_colour(theme_gfx, "Title", "text")
    rows = wait_for("the box that says the save failed", lambda r: shows(r, "popupConfirmBtn", "Button") and
                    inked(r, "popupWarningTitle", title, 0) >= 30, 30, "unwritable-box")
    ink = inked(rows, "popupWarningTitle", title)
    # The box's text whole on its line: its ink ends short of the label's right edge, where a cut text would stop.
    body = theme_colour(theme_gfx, "Body", "text")
    x0, y0, w0, h0 = layout_rect(pages_gfx, "popupWarningText")
    left, top = to_screen(x0, y0)
    right, bottom = to_screen(x0 + w0, y0 + h0)
    columns = [c for c in range(left, right) if any(close(rows[r][c], body, 60) for r in range(top, bottom))]
    if len(columns) < 20 or columns[-1] > right - 8:
        fail("the box's text is missing or cut at its label's edge (ink columns %s..%s, edge %d)" %
             (columns[0] if columns else None, columns[-1] if columns else None, right))
    lines = btv_lines()[lines_before:]
    if len(lines) != 1 or "could not be saved" not in lines[0]:
        fail("the failed save's lines: %s" % lines)
    if sorted(saves()) != sorted(before) or files_of(before[0]) != kept:
        fail("the failed save changed the saves: %s" % sorted(saves()))
    if not os.path.isfile(made["file"]) or open(made["file"], "rb").read() != b"not a folder":
        fail("the file in the save folder's way changed")
    leftovers = [n for n in os.listdir(os.path.dirname(made["file"])) if n.startswith(("Staging", "Replaced"))]
    if leftovers:
        fail("the failed save left %s beside the slots" % leftovers)
    print("an unwritable save folder: the box says so (%d title ink pixels); %s; the day's save is kept" %
          (ink, lines[0]), flush=True)
    click("popupConfirmBtn")
    wait_for("the save page after the box", lambda r: save_page(r) and not shows(r, "popupConfirmBtn", "Button"), 30,
             "unwritable-box-taken")
    print("the box taken, the save page shows again", flush=True)
    end_session()
finally:
    kill_session()
print("passed in %.0f s: screenshots in %s" % (time.time() - started, BASE), flush=True)
