# ZrPreMatchWindowTest: the user's match day with the pre-match panel (on by default, "ZR_GAME_MATCH_PREMATCH_PANEL"),
# as a person meets it in a window of an X server of the test's own. A career's first day is played without a display;
# the person loads its save through the main menu; the match day opens on the panel in the stadium with its three
# buttons (tactics, play, skip); by the keys alone (the focus moved with the arrows, pressed with Return) Skip shows the
# box that confirms it (and that press does not confirm it too), whose Cancel brings the panel back; then by the
# pointer where the buttons are drawn, Skip shows the box again, its Cancel brings the panel back and Play starts the
# 3D match, which runs with the commands bar at the bottom centre. The window's quit request then ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrPreMatchWindowTest.py BTV WORLD GAMEDATA WORK
import os
import shutil
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The commands bar's reading.
install_script(globals(), "ZrMatchCommandsWindowTest.py")

SETTINGS = {}
first_day = {}


def play_first_day(world):
    """The first day without a display; only its save stays, so that the load page lists the match day alone."""
    first_day["slot"] = headless_career(1)
    for folder in saves():
        if not folder.endswith("Save%d" % first_day["slot"]):
            shutil.rmtree(folder)


start_session(settings=SETTINGS, prepare=play_first_day)
try:
    print("the career's first day was played without a display; its save is in slot %d" % first_day["slot"],
          flush=True)
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    game_wait(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 60, "main-menu")
    game_wait(2)
    click("LoadBtn")
    wait_for("load page", lambda r: shows(r, "loadButton1", "Button", dx=720), 30, "load-page")
    game_wait(1)
    click("loadButton1")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20, "slot-chosen")
    click("confirmButton")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))

    rows = wait_for("the pre-match panel's three buttons", prematch_panel, 240, "prematch")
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
    rows = wait_for("the 3D match with its commands bar", bar_shown, 300, "match")
    print("Play started the 3D match: the commands bar shows its eight command icons", flush=True)
    if not charge_full(rows):
        fail("the charge bar is not full at the match's start")
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
