# ZrReportWindowTest: the president's talk and the monthly report, as a person reaches them in a window of an X
# server of the test's own. On a new career's club grounds the president stands in front of the lounge (his purple
# jacket found on the screen); the pointer rests on him and clicks: the camera flies in front of him and his talk's
# option menus stand beside him, the monthly report's at his bottom left (the buttons' flat fill within 2/255 of the
# theme's inside the menu's rectangle, its caption's white ink). That menu's click flies the camera to the report:
# its Cancel button's flat fill within 2/255 and the title's ink spanning FreeType's width of "Monthly report" at the
# size the panel's scale projects it to (+-1 px). Cancel gives the talk's view back, the talk's Goodbye the grounds
# and their HUD. The window's quit request ends btv with 0. Screenshots go into the build tree as PNG files.
# python3 ZrReportWindowTest.py BTV WORLD GAMEDATA WORK
import os
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())


def jacket_points(rows):
    """The screen points of the president's jacket: its own purple, far from the grounds' greens, browns and sky."""
    found = []
    for y in range(40, SCREEN_H - 40):
        for x in range(SCREEN_W):
            r, g, b = rows[y][x]
            if r > 60 and b > 80 and r > 2 * g and b > 2 * g:
                found.append((x, y))
    return found


def runs_of(rows, colour, area, tolerance=2):
    """The bounding box (left, top, right, bottom) of the pixels of the colour (within the tolerance) inside the
    screen area, or None."""
    left, top, right, bottom = area
    xs, ys = [], []
    for y in range(max(0, top), min(SCREEN_H, bottom)):
        for x in range(max(0, left), min(SCREEN_W, right)):
            if close(rows[y][x], colour, tolerance):
                xs.append(x)
                ys.append(y)
    if len(xs) < 200:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def flat_inside(rows, box, colour):
    """The box's middle row, away from its edges and its caption: left and right quarters hold the flat fill."""
    left, top, right, bottom = box
    y = (top + bottom) // 2
    points = [(x, y) for x in range(left + 3, left + (right - left) // 6)] + \
             [(x, y) for x in range(right - (right - left) // 6, right - 2)]
    off = [(p, rows[p[1]][p[0]]) for p in points if not close(rows[p[1]][p[0]], colour, 2)]
    return points and not off, off[:3]


def ink_span(rows, box, ink, tolerance=60):
    """The columns of the screen box holding pixels near the ink colour: (first, last) or None."""
    left, top, right, bottom = box
    columns = [x for x in range(max(0, left), min(SCREEN_W, right))
               if any(close(rows[y][x], ink, tolerance) for y in range(max(0, top), min(SCREEN_H, bottom)))]
    return (columns[0], columns[-1]) if columns else None


def press_at(point, rest=True):
    xdo("mousemove", str(point[0]), str(point[1]))
    time.sleep(0.6)
    xdo("click", "1")
    time.sleep(0.5)
    if rest:
        xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 30))


start_session()
try:
    walk_to_grounds()
    wait_for("the HUD's buttons", hud_shown, 60, "hud")
    button = style_colours("Button")
    # The grounds' own greens never match a button's fill this closely over a wide run.
    rows = shot("grounds")
    if runs_of(rows, button["fill"], (0, 60, SCREEN_W, SCREEN_H - 80)):
        print("note: the button green shows on the grounds before the talk", flush=True)

    # The president found by his jacket, the pointer rested on him (he is highlighted), then clicked.
    jacket = jacket_points(rows)
    if len(jacket) < 6:
        fail("the president's jacket shows in %d pixels of the grounds" % len(jacket))
    cx = sorted(p[0] for p in jacket)[len(jacket) // 2]
    cy = sorted(p[1] for p in jacket)[len(jacket) // 2]
    print("the president's jacket: %d pixels around %s" % (len(jacket), (cx, cy)), flush=True)
    xdo("mousemove", str(cx), str(cy))
    time.sleep(1.0)
    xdo("click", "1")
    time.sleep(0.5)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H - 30))

    # The talk: the camera in front of him, his menus beside him; the report's at the bottom left.
    def report_menu(r):
        return runs_of(r, button["fill"], (0, SCREEN_H // 2, SCREEN_W // 2, SCREEN_H - 60))

    rows = wait_for("the president's talk", lambda r: report_menu(r) and
                    runs_of(r, button["fill"], (0, 60, SCREEN_W // 2, SCREEN_H // 2)), 40, "talk")
    time.sleep(3)
    rows = shot("talk-still")
    menu = report_menu(rows)
    question = runs_of(rows, button["fill"], (0, 60, SCREEN_W // 2, SCREEN_H // 2))
    leave = runs_of(rows, button["fill"], (SCREEN_W // 2, SCREEN_H // 2, SCREEN_W, SCREEN_H - 60))
    if not (menu and question and leave):
        fail("the talk's menus: report %s, questions %s, leave %s" % (menu, question, leave))
    if not menu[1] > question[3]:
        fail("the report's menu %s does not stand below the questions' %s" % (menu, question))
    flat, off = flat_inside(rows, menu, button["fill"])
    if not flat:
        fail("the report's menu %s is not the button's flat fill: %s" % (menu, off))
    caption = ink_span(rows, (menu[0] + 3, menu[1] + 3, menu[2] - 2, menu[3] - 2), button["text"], 40)
    if not caption or caption[1] - caption[0] < 20:
        fail("the report's menu %s holds no caption (%s)" % (menu, caption))
    print("the talk: the report's menu %s below the questions' %s, the leave menu %s, caption ink %s" %
          (menu, question, leave, caption), flush=True)

    # The report: the camera flies to its panel; Cancel's flat fill and the title's ink.
    press_at(((menu[0] + menu[2]) // 2, (menu[1] + menu[3]) // 2))
    report_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiMonthlyReport.gfx")
    cx0, cy0, cw, ch = layout_rect(report_gfx, "Close")

    def cancel(r):
        box = runs_of(r, button["fill"], (SCREEN_W // 2, 0, SCREEN_W, SCREEN_H // 3))
        # The panel fills most of the screen: its Cancel button is wide, and no talk menu stands below it.
        return box if box and box[2] - box[0] > 0.05 * SCREEN_W and not report_menu(r) else None

    rows = wait_for("the monthly report", cancel, 40, "report")
    time.sleep(3)
    rows = shot("report-still")
    box = cancel(rows)
    if not box:
        fail("the report's Cancel button left the screen")
    flat, off = flat_inside(rows, box, button["fill"])
    if not flat:
        fail("the report's Cancel %s is not the button's flat fill: %s" % (box, off))
    # The panel's scale and origin from Cancel's rectangle; the title's ink where the layout puts it.
    scale = (box[2] - box[0] + 1) / cw
    ox, oy = box[0] - cx0 * scale, box[1] - cy0 * scale
    tx, ty, tw, th = layout_rect(report_gfx, "OverallTitle")
    title = style_colours("Title")["text"]
    span = ink_span(rows, (int(ox + tx * scale) - 1, int(oy + ty * scale), int(ox + (tx + tw) * scale) + 1,
                           int(oy + (ty + th) * scale)), title)
    size = int(re.search(r'<style name="Title"[^>]*size="(\d+)"', open(theme_gfx).read()).group(1))
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans-Bold.ttf")
    expected = int(round(freetype_ink_width(font, size, "Monthly report") * scale))
    if not span:
        fail("the report shows no title")
    measured = span[1] - span[0] + 1
    if abs(measured - expected) > 1:
        fail("the title's ink spans %d pixels (%d..%d), FreeType's ink of \"Monthly report\" at %d px projected by "
             "%.4f is %d" % (measured, span[0], span[1], size, scale, expected))
    print("the report: Cancel %s flat, the title's ink %d px against FreeType's %d (scale %.4f)" %
          (box, measured, expected, scale), flush=True)

    # Cancel: the talk's view again, then the talk's Goodbye: the grounds and their HUD.
    press_at(((box[0] + box[2]) // 2, (box[1] + box[3]) // 2))
    rows = wait_for("the talk after the report", lambda r: report_menu(r) and not cancel(r), 40, "talk-again")
    time.sleep(2)
    rows = shot("talk-again-still")
    leave = runs_of(rows, button["fill"], (SCREEN_W // 2, SCREEN_H // 2, SCREEN_W, SCREEN_H - 60))
    if not leave:
        fail("the talk's leave menu is gone after the report")
    press_at(((leave[0] + leave[2]) // 2, (leave[1] + leave[3]) // 2))
    rows = wait_for("the grounds after the talk", lambda r: hud_shown(r) and not report_menu(r), 40, "grounds-again")
    time.sleep(3)
    rows = shot("grounds-again-still")
    if len(jacket_points(rows)) < 6:
        fail("the grounds' view does not come back to the president")
    print("Goodbye: the talk closed, the grounds and their HUD back", flush=True)
    end_session()
except BaseException:
    kill_session()
    raise
print("btv.Window.Report passed", flush=True)
