# ZrInjuryWindowTest: an injured player of the user's squad in the injury list, as a person finds him, in a window of
# an X server of the test's own. Before btv starts, a career plays its first days headless with the illness chance at
# its top, so that the squad's players (made on the club grounds each day) fall ill on the second club day and the
# save holds their illnesses. btv then continues the latest save by itself: on the grounds the infirmary's button (its
# frame of the building buttons' strip) opens the injury list where the infirmary's volume seen from its camera puts
# it; its first row's name cell spans FreeType's ink width of one of the ill players' names at the list style's size
# projected by the panel's scale (+-1 px); the row opens his details (the body's parts drawn, his ailing part in its
# seriousness's frame of the body-part strip), whose Cancel closes them and leaves the list, whose Cancel gives the
# grounds back. The window's quit request ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrInjuryWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ZRDB = os.path.join(os.path.dirname(BTV), "zrdb")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The road's panel and save helpers (open_screen, close_screen, Panel, gfx_style, bright_columns, save_tables, ...).
ZrWindowTestSupport.install_script(globals(), "ZrRoadWindowTest.py")

flash = os.path.join(GAMEDATA, "Flash")
injuries_gfx = os.path.join(flash, "ZrGuiInjuryList.gfx")
details_gfx = os.path.join(flash, "ZrGuiInjuryDetails.gfx")
level_xml = os.path.join(GAMEDATA, "Level", "Playground_Riverside", "Playground_Riverside.xml")
SCREENS = {"injury list": ("ZR_GUI_MI_WORLD_ICON_INJURIES", injuries_gfx, "ZrGuiInjuryList.xml", "InjuriesListMenu",
                           "InjuryListPanelCamera")}
# The scrolling list's rows stand this many stage pixels apart; its three columns share its width.
ROW_H = 28
COLUMNS = 3
# Club day, match day, club day (the illnesses), match day.
DAYS = 4
SETTINGS = {"ZR_INJURY_INJURY_CHANCE_OFFSET": ("uint", "1000"), "ZR_LAUNCHPAD_AUTO_CONTINUE": ("bool", "true")}
made = {}


def ill_beforehand(world):
    """The first days of a career played headless; its latest save must hold illnesses."""
    headless_career(DAYS)
    tables = save_tables(newest_save())
    users = {r["_slot"]: r for r in tables.get("UserPlayers", [])}
    players = {r["_slot"]: r for r in tables["Players"]}
    names = set()
    for row in tables.get("UserPlayersInjuries", []):
        user = users.get(row.get("pPlayer", ":").split(":")[-1])
        player = players.get(user.get("pPlayer", ":").split(":")[-1]) if user else None
        # The list shows a player's nickname when he has one, else his full name.
        if player:
            nick = player.get("strNickName", "null")
            names.add(text_of(nick) if nick != "null" else full_name(player))
    if not names:
        fail("the headless days left no ill player in the save (%d injury rows)" %
             len(tables.get("UserPlayersInjuries", [])))
    made["names"] = names
    # The continued day rolls at the usual chance: the saved illnesses stay the list's first rows.
    with open(os.path.join(world, "Settings", "Btv", "Application", "WindowTest.xml"), "w") as out:
        out.write('<?xml version="1.0" encoding="utf-8"?><config><parameters>'
                  '<symbol name="ZR_LAUNCHPAD_AUTO_CONTINUE" type="bool">true</symbol></parameters></config>')


BODY_PARTS = ("ButtonHead", "ButtonIllness", "ButtonNeck", "ButtonLeftShoulder", "ButtonRightShoulder",
              "ButtonUpperBody", "ButtonLeftHand", "ButtonRightHand", "ButtonLeftThigh", "ButtonRightThigh",
              "ButtonLeftFoot", "ButtonRightFoot")


def seriousness_colours():
    """The body-part strip's frames 1 to 3 (light, medium, hard), as the strips' description paints them."""
    text = open(os.path.join(GAMEDATA, "Art", "Strips.xml")).read()
    strip = re.search(r'<texture name="Flash\\Strips\\BodyPart.dds".*?</texture>', text, re.S).group(0)
    frames = [tuple(int(v) for v in c.split()) for c in re.findall(r'<rect [^>]*colour="([0-9 ]+)"', strip)]
    return frames[1:4]


def details_parts(rows, panel):
    """The pixels of the details' body parts in their figure's fill (none while the details are closed)."""
    details = Panel(details_gfx, panel.box)
    fill = gfx_style(details_gfx, "BodyPart", "fill")
    return sum(len(ink_points(rows, details.rect(part), fill, 6))
               for part in ("ButtonHead", "ButtonNeck", "ButtonUpperBody"))


start_session(settings=SETTINGS, prepare=ill_beforehand)
try:
    names = made["names"]
    print("the headless days made %d players ill: %s" % (len(names), ", ".join(sorted(names))), flush=True)
    grounds = [(x, y) for x in range(40, 1240, 40) for y in range(120, 680, 40)]
    wait_for("the continued career's club grounds", lambda r: lit(r, grounds), 300, "grounds")
    game_wait(3)
    shot("grounds-settled")
    panel, rows = open_screen("injury list")

    # The first row's name cell: one ill player's name in FreeType's ink width.
    x, y, w, h = layout_rect(injuries_gfx, "PlayersInjuryScrollingList")
    size = int(re.search(r'<style name="ListLabel"[^>]*size="(\d+)"',
                         open(os.path.join(flash, "ZrTheme.gfx")).read()).group(1))
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    left, right = x + 1, x + w / COLUMNS - 1
    # The name stands 6 stage pixels off the list's left edge: the scan starts inside the edge line.
    rect = (int(panel.ox + left * panel.scale) + 2, int(round(panel.oy + (y + 2) * panel.scale)),
            int(round(panel.ox + right * panel.scale)), int(round(panel.oy + (y + ROW_H - 2) * panel.scale)))
    columns = bright_columns(rows, rect)
    if not columns:
        fail("the injury list's first row shows no name")
    measured = columns[-1] - columns[0] + 1
    widths = {name: int(round(freetype_ink_width(font, size, name) * panel.scale)) for name in names}
    matching = [name for name, width in widths.items() if abs(width - measured) <= 1]
    if not matching:
        fail("the first row's name spans %d pixels (%d..%d); FreeType's ink of the ill players' names at %d px "
             "projected by %.4f: %s" % (measured, columns[0], columns[-1], size, panel.scale, widths))
    print("the injury list's first row: a name %d pixels wide, as FreeType inks %s" % (measured, " or ".join(matching)),
          flush=True)

    # His details open from his row and close again over the list.
    if details_parts(rows, panel):
        fail("the details' parts show before the row was clicked")
    press_point(panel.point("PlayersInjuryScrollingList", 100.0 / w, (ROW_H / 2) / h), 2)
    rest_pointer()
    rows = wait_for("the ill player's details", lambda r: details_parts(r, panel) > 200, 30, "details")
    game_wait(1)
    rows = shot("details-settled")
    details = Panel(details_gfx, panel.box)
    colours = seriousness_colours()
    hurt = [part for part in BODY_PARTS if any(close(rows[details.point(part)[1]][details.point(part)[0]], c, 4)
                                               for c in colours)]
    if not hurt:
        fail("his details colour no body part by its seriousness")
    print("his details show (%d body-part pixels), %s coloured by seriousness" %
          (details_parts(rows, panel), ", ".join(hurt)), flush=True)
    press_point(Panel(details_gfx, panel.box).point("Cancel"), 2)
    rest_pointer()
    edge = gfx_style(injuries_gfx, window_style(injuries_gfx), "border")
    rows = wait_for("the list again", lambda r: details_parts(r, panel) == 0 and border_box(r, edge) is not None, 30,
                    "details-closed")
    if not bright_columns(rows, rect):
        fail("the list lost its first row when the details closed")
    print("Cancel closed his details over the list", flush=True)
    close_screen("injury list", panel)
    end_session()
finally:
    kill_session()
print("injury window test passed")
