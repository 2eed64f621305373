# ZrDirect3D10WindowTest: btv with "dx10" in its settings, in an X server of the test's own: it runs the Direct3D 10
# renderer (its manager's own gamma line, no fall-back to Direct3D 9) on the OpenGL device and draws the first start's
# language question through the Direct3D 10 2D canvas as Direct3D 9 draws it: once the loading interface has gone,
# the main menu's background scene lit behind it, the question's panel blended over that scene by the theme's alpha,
# the Confirm button in its fill colour with its caption's glyphs (strokes with gaps between them, not one block of
# ink). Its engine's job pool runs the workers BTV_JOB_WORKERS asks for, when the test's environment sets it.
# The window's quit request ends btv with 0. Screenshots go into the build tree as PNG files.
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
    # The corners and the middle of each edge lie outside every panel of the question. The question shows while the
    # main menu still loads, over the loading interface's panel in the theme's screen fill; it stands once that has
    # gone and the menu's background scene (one of its scenes, drawn by seed) is lit there: neither that fill, nor
    # the renderer's blank white, nor black.
    screen = theme_colour(theme_gfx, "Screen", "fill")
    frame = [(4, 4), (SCREEN_W - 5, 4), (4, SCREEN_H - 5), (SCREEN_W - 5, SCREEN_H - 5), (SCREEN_W // 2, SCREEN_H - 5)]

    def background(rows):
        colours = [rows[y][x] for x, y in frame]
        return (all(not close(c, screen, 8) for c in colours) and
                12 < sum(sum(c) for c in colours) / (3.0 * len(colours)) < 240)

    rows = wait_for("language question over the menu's background scene",
                    lambda r: shows(r, "LanguageConfirmButton", "Button") and background(r), 240, "language")
    # The question's panel is the theme's fill at its alpha over whatever lies behind: each channel between the
    # fill's share alone and that share plus the scene's whole share, at points of the panel off its children.
    match = re.search(r'<style name="Panel"[^>]*?\bfill="#([0-9A-Fa-f]{8})"', open(theme_gfx).read())
    if not match:
        fail("no translucent fill for style Panel")
    fill = [int(match.group(1)[i:i + 2], 16) for i in (0, 2, 4, 6)]
    alpha = fill[3] / 255.0
    x0, y0, w, h = node_rect("LanguageClip")
    for px, py in ((x0 + 8, y0 + 8), (x0 + w - 8, y0 + 8), (x0 + 8, y0 + h - 8), (x0 + w - 8, y0 + h - 8),
                   (x0 + w / 2, y0 + 110)):
        sx, sy = to_screen(px, py)
        pixel = rows[sy][sx]
        for channel in range(3):
            least = fill[channel] * alpha
            if not least - 3 <= pixel[channel] <= least + 255 * (1 - alpha) + 3:
                fail("the panel at (%d, %d) is %s, not the theme's fill %s at alpha %.2f over the scene" %
                     (sx, sy, pixel, tuple(fill[:3]), alpha))
    # The caption's ink: enough of it, and glyphs: within its ink's bounds most pixels are the button's fill, and
    # the middle row of the ink crosses stroke after stroke ("Confirm").
    ink = theme_colour(theme_gfx, "Button", "text")
    inked(rows, "LanguageConfirmButton", ink)
    x0, y0, w, h = node_rect("LanguageConfirmButton")
    left, top = to_screen(x0, y0)
    right, bottom = to_screen(x0 + w, y0 + h)
    points = [(x, y) for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3) if close(rows[y][x], ink, 60)]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    box = (max(xs) - min(xs) + 1) * (max(ys) - min(ys) + 1)
    if len(points) > 0.6 * box:
        fail("the caption is a block: %d ink pixels in its %d-pixel bounds" % (len(points), box))
    middle = (min(ys) + max(ys)) // 2
    starts = sum(1 for x in range(min(xs), max(xs) + 1)
                 if close(rows[middle][x], ink, 60) and not close(rows[middle][x - 1], ink, 60))
    if starts < 6:
        fail("the caption's middle row crosses %d strokes, not a word's" % starts)
    end_session()
    text = open(log.name).read()
    if "ZrRendererManagerDx10::ApplyGamma not implemented yet" not in text or "running Direct3D 9" in text:
        fail("btv did not run on Direct3D 10; see %s" % log.name)
    # The engine's job pool as the test's environment sized it (the window tests give it their slots but one).
    workers = os.environ.get("BTV_JOB_WORKERS")
    said = re.findall(r"the engine's job pool runs (\d+) workers", text)
    if workers is not None and said != [workers]:
        fail("BTV_JOB_WORKERS=%s, yet btv said its job pool runs %s workers" % (workers, said or "no"))
    print("PASS", flush=True)
finally:
    kill_session()
