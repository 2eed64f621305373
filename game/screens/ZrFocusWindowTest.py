# btv in a window of an X server of the test's own, played by keys on the club grounds: the arrows choose a building's
# button and its focus ring shows over it (the buttons' pictures hid any other sign), Enter opens its screen; Escape
# from the in-game menu's Settings goes back to the menu, not past it, and Escape from the menu closes it.
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576
HERE = os.path.dirname(os.path.abspath(__file__))

sys.path.insert(0, HERE)
import ZrWindowTestSupport  # noqa: E402
import ZrWindowTestBorrow  # noqa: E402

ZrWindowTestSupport.install(globals())
ZrWindowTestBorrow.borrow_in_game_menu(globals())


# The walk to the grounds without the welcome movie, which no check here looks at.
WALK_SETTINGS = {"ZR_LAUNCHPAD_WELCOME_VIDEO_PATH": ("ucs2", "")}


def ring_colour():
    """The theme's focus ring colour."""
    match = re.search(r'<style name="FocusRing" fill="#([0-9A-Fa-f]{6})', open(theme_gfx).read())
    if not match:
        fail("the theme names no focus ring")
    value = match.group(1)
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def ring_pixels(rows):
    colour = ring_colour()
    return sum(1 for y in range(0, SCREEN_H, 2) for x in range(0, SCREEN_W, 2) if close(rows[y][x], colour, 12))



def focus_checks():
    """On the grounds after walk_to_grounds: the arrows' focus ring, Enter's screen, Escape from the in-game menu's
    Settings and from the menu."""
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H * 3 // 4))
    while True:
        rows = wait_for("the grounds' HUD", lambda r: tip_shown(r) or hud_shown(r), 120, "grounds-hud")
        if not tip_shown(rows):
            break
        close_tip()
    before = ring_pixels(shot("grounds-unfocused"))
    press("Right")
    rows = wait_for("a building's button ringed by the keys' focus", lambda r: ring_pixels(r) > before + 40, 30,
                    "grounds-focused")
    print("Right chose a building's button: its ring shows (%d ring pixels, %d before)" % (ring_pixels(rows), before),
          flush=True)
    press("Right")
    game_wait(1.5)
    press("Return")
    wait_for("the chosen building's screen over the grounds", lambda r: not hud_shown(r) or
             ring_pixels(r) <= before + 40, 60, "grounds-opened")
    print("Enter opened the chosen building's screen", flush=True)
    press("Escape")
    wait_for("the grounds again", hud_shown, 60, "grounds-again")
    game_wait(2)
    # The in-game menu's Settings, then Escape: the menu again, then Escape: the grounds.
    press("Escape")
    wait_for("the in-game menu", menu_shown, 30, "menu")
    x, y = column_point(3)
    xdo("mousemove", str(x + 40), str(y))
    settle()
    xdo("click", "1")
    wait_for("the settings hub", lambda r: not menu_shown(r), 30, "settings")
    game_wait(2)
    press("Escape")
    wait_for("the in-game menu after Escape from Settings", menu_shown, 30, "settings-escaped")
    print("Escape from Settings went back to the in-game menu", flush=True)
    game_wait(2)
    press("Escape")
    wait_for("the grounds after Escape from the menu", lambda r: not menu_shown(r) and hud_shown(r), 30, "menu-closed")
    print("Escape from the menu closed it", flush=True)


# Alone, this script walks a new career to the grounds for its checks; the HUD's window test runs them in its own walk.
if __name__ == "__main__":
    started = time.time()
    start_session(settings=WALK_SETTINGS)
    try:
        walk_to_grounds()
        focus_checks()
        end_session()
    finally:
        kill_session()
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
