# btv in a window of an X server of the test's own, by keys alone from its first start: each page opens with the keys'
# focus on its first control. The language page (no key used yet) holds it quietly and the first Enter shows its ring
# there without pressing it; once the keys are in use the main menu's column opens with New game ringed before any
# arrow. Down to Quit and Enter open the quit question with its Confirm ringed, and Enter there ends btv with 0 (the
# box took no key before).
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

ZrWindowTestSupport.install(globals())


def ring_colour():
    """The theme's focus ring colour."""
    match = re.search(r'<style name="FocusRing" fill="#([0-9A-Fa-f]{6})', open(theme_gfx).read())
    if not match:
        fail("the theme names no focus ring")
    value = match.group(1)
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def ringed(rows, name):
    """The node's edges on screen are in the ring's colour: at least four fifths of the points along its top and
    bottom edge, a pixel inside them."""
    colour = ring_colour()
    x, y, w, h = node_rect(name)
    left, top = to_screen(x, y)
    right, bottom = to_screen(x + w, y + h)
    points = [(px, py) for px in range(left + 4, right - 4, 3) for py in (top + 1, bottom - 2)]
    return sum(1 for px, py in points if close(rows[py][px], colour, 12)) >= 0.8 * len(points)


started = time.time()
start_session(settings={"ZR_LAUNCHPAD_WELCOME_VIDEO_PATH": ("ucs2", "")})
try:
    xdo("mousemove", str(SCREEN_W - 2), str(SCREEN_H - 2))
    wait_for("the language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    game_wait(2)
    if ringed(shot("language-quiet"), "LanguageLeftBtn"):
        fail("the language page's first focus is drawn before any key")
    press("Return")
    wait_for("the language page's first control ringed by the first Enter", lambda r: ringed(r, "LanguageLeftBtn"),
             30, "language-ringed")
    settle()
    if not shows(shot("language-kept"), "LanguageConfirmButton", "Button"):
        fail("the first Enter left the language page")
    print("the language page's first control holds the focus; the first Enter shows its ring", flush=True)
    # Down to Confirm, Enter: the main menu's column, its first button ringed at once.
    press("Down")
    wait_for("Confirm ringed", lambda r: ringed(r, "LanguageConfirmButton"), 30, "language-confirm")
    press("Return")
    wait_for("the main menu's column with New game ringed", lambda r: ringed(r, "NewGameBtn"), 60,
                    "menu-ringed")
    print("the main menu opened with New game ringed, before any arrow", flush=True)
    for name in ("LoadBtn", "SettingsBtn", "QuitBtn"):
        press("Down")
        wait_for("%s ringed" % name, lambda r: ringed(r, name), 30, "menu-" + name)
    press("Return")
    wait_for("the quit question with Confirm ringed", lambda r: ringed(r, "popupConfirmBtn"), 60, "quit-box")
    settle()
    press("Return")
    code = wait_exit("btv after Enter on the quit question", 60)
    if code != 0:
        fail("btv ended with %d after Enter on the quit question" % code)
    print("Enter on the quit question ended btv with 0", flush=True)
finally:
    kill_session()
print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
