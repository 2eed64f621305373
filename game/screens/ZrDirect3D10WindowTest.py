# ZrDirect3D10WindowTest: btv with "dx10" in its settings, in an X server of the test's own: it runs the Direct3D 10
# renderer (its manager's own gamma line, no fall-back to Direct3D 9) on the OpenGL device and draws the first start's
# language question through the Direct3D 10 2D canvas: the Confirm button in its theme's fill colour over a frame
# drawn in one colour: the renderer manager's background (white) or, once the menu's 3D background has loaded, its
# meshes in the error shader's colour (each channel 0.5 to 1; no material has its Direct3D 10 shaders yet). The
# window's quit request ends btv with 0. Screenshots go into the build tree as PNG files.
# python3 ZrDirect3D10WindowTest.py BTV WORLD GAMEDATA WORK
import os
import sys

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

try:
    start_session(settings={"ZR_RENDERER_TYPE": ("ascii", "dx10")})
    rows = wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    # The corners and the middle of each edge lie outside every panel of the question.
    frame = [(4, 4), (SCREEN_W - 5, 4), (4, SCREEN_H - 5), (SCREEN_W - 5, SCREEN_H - 5), (SCREEN_W // 2, SCREEN_H - 5)]
    first = rows[frame[0][1]][frame[0][0]]
    for x, y in frame:
        if not close(rows[y][x], first, 2) or min(rows[y][x]) < 126:
            fail("the frame at (%d, %d) is %s, not one drawn colour (%s at the corner)" % (x, y, rows[y][x], first))
    end_session()
    text = open(log.name).read()
    if "ZrRendererManagerDx10::ApplyGamma not implemented yet" not in text or "running Direct3D 9" in text:
        fail("btv did not run on Direct3D 10; see %s" % log.name)
    print("PASS", flush=True)
finally:
    kill_session()
