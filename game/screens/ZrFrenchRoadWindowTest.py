# btv in a window of an X server of the test's own, walked by the pointer through a new career's pages in French, as
# a French player starts it: the language question turned to French and confirmed, the main menu's column, the name,
# nation and club pages, the team hub (its buttons stood in English), its team-name, players, crest and kit pages and
# the kit's part choice. On every page each captioned button that is drawn carries its French caption where it stands,
# as wide as FreeType inks the French text (+-1 px), and no two of its drawn controls and labels overlap; the hub's
# captions differ from the English ones. The walk ends at the hub: the English road already makes the career, and the
# French grounds (the HUD's planner, the president's talk and monthly report, the competitions, market, newspaper and
# injury list, french_grounds_checks below) are read by the match day's window test on the French day it reaches.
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
# The road's panel helpers: the building buttons, the 3D panels' projections, open_screen and close_screen.
install_script(globals(), "ZrRoadWindowTest.py")
# The president's talk and the monthly report (report_checks).
install_script(globals(), "ZrReportWindowTest.py")

FRENCH_TEXTS = language_texts(True)
ENGLISH = language_texts(False)
FONT = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")


def rest_pointer():
    """The pointer off every control (below the panels, left of the stage), and a few frames for its leaving."""
    xdo("mousemove", "120", str(SCREEN_H - 150))
    settle(frames=4)


def column_inked(rows, names, what):
    """Each of the main menu column's buttons carries its French caption as wide as FreeType inks it (+-1 px)."""
    layout = open(os.path.join(GAMEDATA, "Flash", "Gui", "MainMenu", "StartMainMenu.xml")).read()
    keys = dict(re.findall(r'<object class="\w+" name="(\w+)" text="([^"]+)"', layout))
    scale = SCREEN_H / STAGE_H
    wrong = []
    for name in names:
        x, y, w, h = layout_rect(menu_gfx, name)
        left, top = to_screen(x, y)
        right, bottom = to_screen(x + w, y + h)
        fill = rows[(top + bottom) // 2][left + 5]
        inked = caption_span(rows, (left, top, right, bottom), fill)
        expected = freetype_ink_width(FONT, int(round(16 * scale)), FRENCH_TEXTS[keys[name]])
        if abs(inked - expected) > 1:
            wrong.append("%s \"%s\" inks %d px, FreeType %d" % (name, FRENCH_TEXTS[keys[name]], inked, expected))
    if wrong:
        fail("the %s: %s" % (what, "; ".join(wrong)))
    print("the %s: %d French captions inked as wide as FreeType inks them" % (what, len(names)), flush=True)


def panel_french(rows, panel, clip, what, least=1):
    """Each captioned button of a 3D panel's clip that is drawn and enabled (its style's colour just inside its left
    end) carries its French caption: its inked columns span FreeType's ink width of the French text at its style's
    size projected by the panel's scale (+-2 px: the panel's texture is scaled). Fails on fewer than least
    captions."""
    layout = layout_file(os.path.basename(panel.gfx)[:-4] + ".xml")
    keys = dict(re.findall(r'<object class="\w+" name="(\w+)" text="([^"]+)"', open(layout).read()))
    source = open(panel.gfx).read() + open(theme_gfx).read()
    measured, wrong = 0, []
    for name, kind, x, y, w, h, values in clip_nodes(panel.gfx, clip):
        if kind not in ("Button", "RadioButton"):
            continue
        key = values.get("text") or keys.get(name)
        if not key or key not in FRENCH_TEXTS:
            continue
        left, top = int(round(panel.ox + x * panel.scale)), int(round(panel.oy + y * panel.scale))
        right, bottom = int(round(panel.ox + (x + w) * panel.scale)), int(round(panel.oy + (y + h) * panel.scale))
        style = values.get("style", "Button")
        fill = rows[(top + bottom) // 2][left + 5]
        # A disabled button's caption is drawn dim, its faint edges below the span's threshold: read the others.
        states = node_style_colours(panel.gfx, style)
        if not any(close(fill, c, 6) for state, c in states.items() if state != "disabled"):
            continue
        size = int(re.search(r'<style name="%s"[^>]*size="(\d+)"' % style, source).group(1))
        inked = caption_span(rows, (left, top, right, bottom), fill)
        expected = int(round(freetype_ink_width(FONT, size, FRENCH_TEXTS[key]) * panel.scale))
        measured += 1
        if abs(inked - expected) > 2:
            wrong.append("%s \"%s\" inks %d px, FreeType %d" % (name, FRENCH_TEXTS[key], inked, expected))
    if wrong:
        fail("the %s: %s" % (what, "; ".join(wrong)))
    if measured < least:
        fail("the %s shows %d French captions, fewer than %d" % (what, measured, least))
    print("the %s: %d French captions inked as wide as FreeType inks them" % (what, measured), flush=True)


def french(rows, clip, what, texts=None, least=1):
    if captions_inked(rows, pages_gfx, clip, what, texts, french=True) < least:
        fail("the %s shows fewer than %d French captions" % (what, least))


def focus_ring_pixels(rows, box):
    """The pixels inside the box (left, top, right, bottom) in the theme's focus ring colour."""
    value = re.search(r'<style name="FocusRing" fill="#([0-9A-Fa-f]{6})', open(theme_gfx).read()).group(1)
    ring = tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
    left, top, right, bottom = (int(v) for v in box)
    return sum(1 for y in range(max(0, top), min(SCREEN_H, bottom)) for x in range(max(0, left), min(SCREEN_W, right))
               if close(rows[y][x], ring, 12))


def french_grounds_checks():
    """On a French game's club grounds in their starting view: the HUD's planner button reads French, the president's
    talk and its monthly report (its title read in French), then the competitions, market (each with its tabs),
    newspaper and injury list by their buildings' buttons, each page's drawn and enabled buttons carrying their French
    captions as wide as FreeType inks them projected by the panel's scale, the first arrow showing the keys' focus
    ringed on the panel, each closed by its Cancel. The caller
    installs the road's and the report's window scripts."""
    rows = wait_for("the HUD", hud_shown, 120, "hud")
    if tip_shown(rows):
        close_tip()
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 2))
    settle(frames=4)
    # The HUD's planner button (its stage is the window, so its rectangle is in screen pixels) reads "Planning".
    hud_gfx = os.path.join(GAMEDATA, "Flash", "GuiHUDPhaseControl.gfx")
    x, y, w, h = (int(v) for v in layout_rect(hud_gfx, "TimeControlButton"))
    rows = shot("hud-french")
    fill = rows[y + h // 2][x + 5]
    inked = caption_span(rows, (x, y, x + w, y + h), fill)
    expected = freetype_ink_width(FONT, 16, FRENCH_TEXTS["ZR_GUI_HUD_PLANNER"])
    print("the HUD's planner button inks %d px, FreeType %d for \"%s\" (\"%s\" %d)" % (
        inked, expected, FRENCH_TEXTS["ZR_GUI_HUD_PLANNER"], ENGLISH["ZR_GUI_HUD_PLANNER"],
        freetype_ink_width(FONT, 16, ENGLISH["ZR_GUI_HUD_PLANNER"])), flush=True)
    english = freetype_ink_width(FONT, 16, ENGLISH["ZR_GUI_HUD_PLANNER"])
    if abs(english - expected) <= 2:
        fail("the planner's French and English captions ink alike (%d and %d px): the check tells them not apart" %
             (expected, english))
    if abs(inked - expected) > 1:
        fail("the HUD's planner button inks %d px, not the %d of \"%s\"" % (inked, expected,
                                                                          FRENCH_TEXTS["ZR_GUI_HUD_PLANNER"]))
    # The management screens by their buildings' buttons, each read in French and closed by its Cancel; the pointer
    # rests on the ground in front of the buildings, as the road's walk rests it.
    globals()["rest_pointer"] = lambda: xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H * 3 // 4))
    # The talk first: it reads the grounds' starting view, which its Goodbye gives back; the report's title French.
    globals()["REPORT_FRENCH"] = True
    report_checks()
    # Each screen's tabs are pressed in turn, each page read.
    for name, clip, tabs in (("competitions", "Competitions", ("StandingsTabButton", "StatisticsTabButton")),
                             ("market", "Market", ("InboundTabBtn", "OutboundTabBtn")),
                             ("newspaper", "Newspaper", ()), ("injury list", "PlayerStatistics", ())):
        panel, rows = open_screen(name)
        label = name.replace(" ", "-")
        rows = shot(label + "-french")
        panel_french(rows, panel, clip, name + " in French")
        for tab in tabs:
            press_point(panel.point(tab), 2)
            rest_pointer()
            settle(frames=5)
            rows = shot("%s-%s-french" % (label, tab))
            panel_french(rows, panel, clip, "%s's %s in French" % (name, tab), 3)
        # The keys reach the panel: the first arrow shows the focus, ringed where the panel stands.
        before = focus_ring_pixels(rows, panel.box)
        press("Down")
        rows = wait_for("the keys' focus ringed on the %s" % name, lambda r: focus_ring_pixels(r, panel.box) >
                        before + 40, 30, label + "-focus")
        print("the %s shows the keys' focus: %d ring pixels (%d before)" % (name, focus_ring_pixels(rows, panel.box),
                                                                           before), flush=True)
        close_screen(name, panel)


started = time.time()
start_session(settings={"ZR_LAUNCHPAD_WELCOME_VIDEO_PATH": ("ucs2", "")})
try:
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    game_wait(2)
    # The arrow turns the question's choice from English to French.
    click("LanguageRightBtn")
    settle(frames=4)
    shot("language-french")
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "NewGameBtn", "Button", ("fill", "over")), 60, "main-menu")
    game_wait(2)
    rest_pointer()
    column_inked(shot("main-menu-french"), ["NewGameBtn", "LoadBtn", "SettingsBtn", "QuitBtn"], "main menu's column")
    click("NewGameBtn")
    wait_for("name page", lambda r: shows(r, "nameSelectText", "TextInput"), 30, "name-page")
    click("nameSelectText")
    game_wait(1)
    xdo("type", "--delay", "80", "Anne Exemple")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20, "name-typed")
    rest_pointer()
    rows = shot("name-french")
    french(rows, "nameSelectClip", "name page in French", {"DatabaseDropDown": "ZR_GUI_MAIN_MENU_DATABASE_CHOICE"}, 2)
    french(rows, "footerPanel", "name page's footer in French", least=2)
    click("confirmButton")
    wait_for("nation page", lambda r: shows(r, "nationRadioButton2", "Button"), 30, "nation-page")
    rest_pointer()
    nations = {"nationRadioButton%d" % (n + 1): name for n, name in enumerate(
        re.findall(r'<nation [^>]*interfaceName="([^"]+)"', open(os.path.join(WORLD, "World", "Default.xml")).read()))}
    french(shot("nation-french"), "nationSelectClip", "nation page in French", nations, len(nations))
    click("confirmButton")
    wait_for("club page", lambda r: shows(r, "team1", "Button"), 30, "club-page")
    game_wait(1)
    click("team3")
    wait_for("third club chosen", lambda r: shows(r, "team3", "CheckMark", ("fill",), 12), 20, "club-chosen")
    rest_pointer()
    french(shot("club-french"), "teamSelectClip", "club page in French")
    click("confirmButton")
    wait_for("team hub", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "team-hub")
    rest_pointer()
    # The hub's five buttons read French (they stood in English: "Start the career").
    french(shot("hub-french"), "modifyMainClip", "team hub in French", least=5)
    for key in ("ZR_GUI_KIT_EDITOR_MAIN_CONFIRM_BUTTON", "ZR_GUI_KIT_EDITOR_MAIN_LOGO_BUTTON"):
        if FRENCH_TEXTS[key] == ENGLISH[key]:
            fail("%s reads \"%s\" in both languages" % (key, FRENCH_TEXTS[key]))
    for button, shown, clip, what, least in (
            ("teamNameChangeBtn", lambda r: shows(r, "nameSelectText", "TextInput"), "nameSelectClip",
             "team-name page", 1),
            ("customizePlayersBtn", lambda r: shows(r, "orderRoleBtn", "ButtonQuiet", ("fill", "over", "selected")),
             "customizePlayersClip", "players page", 9),
            ("logoDetailsBtn", lambda r: shows(r, "randomBtn", "Button"), "modifyDetailsClip", "crest page", 2),
            ("kitBtn", lambda r: shows(r, "kit1Btn", "Button"), "kitClip", "kit page", 2)):
        click(button)
        wait_for(what, shown, 30, what.replace(" ", "-"))
        rest_pointer()
        texts = {"DatabaseDropDown": "ZR_GUI_MAIN_MENU_DATABASE_CHOICE"} if clip == "nameSelectClip" else None
        french(shot(what.replace(" ", "-") + "-french"), clip, what + " in French", texts, least)
        if button == "kitBtn":
            click("kit1Btn")
            wait_for("kit part choice", lambda r: shows(r, "editShirtBtn", "Button"), 30, "part-choice")
            rest_pointer()
            french(shot("part-choice-french"), "kitChoiceClip", "kit part choice in French", least=3)
            click("backButton")
            wait_for("kit page again", lambda r: shows(r, "kit1Btn", "Button"), 30, "kit-again")
        click("backButton")
        wait_for("team hub again", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "hub-again")

    print("done after %.0f s" % (time.time() - started), flush=True)
    end_session()
finally:
    kill_session()
