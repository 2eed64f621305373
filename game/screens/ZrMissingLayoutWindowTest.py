# btv in a window of an X server of the test's own, on a copy of the world whose newspaper layout was removed: the
# newspaper's button on the grounds says in one message box and one "btv: " line that the window's layout cannot be
# read; once the box is taken the grounds are back with their HUD and the button, and Escape opens the in-game menu
# over them and closes it again.
import os
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.dirname(os.path.abspath(__file__))

sys.path.insert(0, HERE)
import ZrWindowTestSupport  # noqa: E402
import ZrWindowTestBorrow  # noqa: E402

ZrWindowTestSupport.install(globals())
# The building buttons', the message box's and the in-game menu's helpers of their own window tests.
ZrWindowTestBorrow.borrow(globals(), "ZrRoadWindowTest.py", {"building_button", "rest_pointer"})
ZrWindowTestBorrow.borrow(globals(), "ZrFailuresWindowTest.py",
                          {"viewable_windows", "message_box", "take_box", "btv_lines", "box_geometry", "box_painted",
                           "box_inked"})
ZrWindowTestBorrow.borrow_in_game_menu(globals())

LAYOUT = os.path.join("Flash", "Gui", "Newspaper", "ZrGuiNewspaper.xml")
NEWSPAPER = "ZR_GUI_MI_WORLD_ICON_NEWSPAPER"


def remove_layout(world):
    os.remove(os.path.join(world, LAYOUT))


started = time.time()
# A setting of its own makes the session play a copy of the world, from which the layout is removed.
start_session(settings={"ZR_LAUNCHPAD_WELCOME_VIDEO_PATH": ("ucs2", "")}, prepare=remove_layout)
try:
    walk_to_grounds()
    colour = building_button(NEWSPAPER)
    rest_pointer()
    while True:
        rows = wait_for("the newspaper's button over the grounds",
                        lambda r: tip_shown(r) or button_centre(r, colour) is not None, 120, "grounds-newspaper")
        if not tip_shown(rows):
            break
        close_tip()
        rest_pointer()
    before = len(btv_lines())
    # Not press_point: its frames after the click are never drawn once the box shows (btv's main thread waits in
    # the box), which can be the first or second frame after the click; the click is answered by the box.
    point = button_centre(rows, colour)
    xdo("mousemove", str(point[0]), str(point[1]))
    settle(frames=2)
    clicked = frames_drawn()
    xdo("click", "1")
    box, _ = message_box(120)
    print("the box showed %d frames after the click" % ((frames_drawn() or 0) - (clicked or 0)), flush=True)
    rest_pointer()
    # btv's frames stand still while its box asks: the wait is for the box to paint itself.
    x, y, w, h = box_inked(box_painted(box, "missing-layout-box"), box)
    lines = btv_lines()[before:]
    if len(lines) != 1 or "ZrGuiNewspaper.xml" not in lines[0]:
        fail("the missing layout's lines: %s" % lines)
    print("a missing layout: the message box shows at %d,%d, %dx%d; %s" % (x, y, w, h, lines[0]), flush=True)
    take_box(box)
    wait_for("the grounds, their HUD and the newspaper's button after the box",
             lambda r: hud_shown(r) and button_centre(r, colour) is not None, 60, "grounds-back")
    if len(btv_lines()) != before + 1:
        fail("more lines after the box: %s" % btv_lines()[before:])
    # Escape answers again: the in-game menu opens over the grounds, and a second Escape closes it.
    press("Escape")
    wait_for("the in-game menu over the grounds", menu_shown, 30, "menu")
    game_wait(2)
    press("Escape")
    wait_for("the grounds after the menu", lambda r: not menu_shown(r) and hud_shown(r), 30, "menu-closed")
    print("the grounds came back: their HUD, the newspaper's button and Escape's menu", flush=True)
    end_session()
finally:
    kill_session()
print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
