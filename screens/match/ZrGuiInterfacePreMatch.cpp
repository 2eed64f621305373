// ZrGuiInterfacePreMatch: the panel's loading on its level object, its filling from the match setup and its five
// buttons.
#include "screens/match/ZrGuiInterfacePreMatch.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrVec3.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "gui/ZrGuiWidget.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiCameraController.h"

#include <cmath>
#include <string>

ZR_SETTING_UCS2(g_strPreMatchStadium, "ZR_GUI_PREMATCH_STADIUM", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_strPreMatchReferee, "ZR_GUI_PREMATCH_REFEREE", ZrSettings::CATEGORY_LOCALISED, u"");

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfacePreMatch, "ZrGuiInterfacePreMatch", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfacePreMatch, 6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR,
                             nullptr)

namespace
{
const char* const PANEL = "PreMatchPanel";
// A plane centred on the panel's place.
constexpr i32 CENTRED = 4;
constexpr u32 USER_FORMATION = 2, OPPONENT_FORMATION = 0x10;
const char* const FIGURE_LABELS[2][3] = {{"defenseValueTeam1", "midfieldValueTeam1", "attackValueTeam1"},
                                         {"defenseValueTeam2", "midfieldValueTeam2", "attackValueTeam2"}};

void SetPlainText(ZrGuiWidget* widget, const ZrStringBase16& text)
{
    if (ZrGuiLabel* label = ZrRttiKindCast<ZrGuiLabel>(widget))
        label->SetText(text);
}
} // namespace

ZrGuiInterfacePreMatch::ZrGuiInterfacePreMatch(ZrLevel* level, ZrMatchSetup* setup) : m_kSetup(setup)
{
    SetName(ZrString8("PreMatch"));
    m_pOwnLevel = level;
    SetLevel(level);
}

ZrGuiInterfacePreMatch::~ZrGuiInterfacePreMatch()
{
    m_kSetup = nullptr;
    m_kWarning = nullptr;
    m_kPresentation = nullptr;
}

ZrString16 ZrGuiInterfacePreMatch::Substitute(const ZrStringBase16& text, const ZrStringBase16& argument)
{
    // One pass: an argument holding "%1" is shown as it is.
    ZrString16 out;
    const u32 length = text.m_uLength;
    const char16_t* chars = text.m_pText;
    for (u32 i = 0; i < length; ++i) {
        if (chars[i] == u'%' && i + 1 < length && chars[i + 1] == u'1') {
            out.Append(argument);
            ++i;
        } else {
            out.AppendChar(chars[i]);
        }
    }
    return out;
}

ZrString16 ZrGuiInterfacePreMatch::CompetitionText(u32 calendarMatch)
{
    if (!calendarMatch)
        return ZrString16();
    const ZrDbRowRef calendar = ZrCalendarMatchesDataTable::GetCalendar(calendarMatch);
    if (!calendar.m_uRecord)
        return ZrString16();
    const ZrDivisionData division(ZrCalendarsDataTable::GetDivision(calendar.m_uRecord).m_uRecord);
    if (division.IsNull())
        return ZrString16();
    ZrString16 text = LocalizeText(ZrDivisionsDataTable::GetInterfaceName(division.GetRecord()));
    if (ZrDivisionsDataTable::GetDivisionType(division.GetRecord()) == 0)
        return text;
    const ZrDbRowRef round = division.GetActiveRound();
    const u8 day = round.m_uRecord ? division.GetDayInRound(round, ZrCalendarMatchesDataTable::GetDay(calendarMatch))
                                   : ZrDivisionData::ROUND_NOT_FOUND;
    const ZrString16 roundName =
        round.m_uRecord ? LocalizeText(ZrRoundsDataTable::GetInterfaceName(round.m_uRecord)) : ZrString16();
    text.Append(u" - ");
    text.Append(Substitute(roundName, ZrString16(u"%1").Arg(u32(day))));
    return text;
}

ZrFormationData ZrGuiInterfacePreMatch::ChooseLineUp(const ZrSquadData& squad, const ZrFormationData& shared,
                                                     ZrPlayerList* players)
{
    players->clear();
    // The shared user or opponent formation may hold another squad's players, or none yet: when its position 0
    // is not one of this squad's players, the squad's current formation and the eleven its rating puts in it.
    const u32 first = shared.IsNull() ? 0 : shared.GetPlayerOfPosition(0);
    if (first && !squad.IsNull() && ZrPlayerData(first).GetSquad().GetRecord() == squad.GetRecord()) {
        for (u32 position = 0; position < ZrFormationData::PITCH_POSITIONS; ++position)
            if (const u32 player = shared.GetPlayerOfPosition(position))
                players->push_back(ZrPlayerData(player));
        return shared;
    }
    if (squad.IsNull())
        return shared;
    const ZrFormationData formation = squad.GetCurrentFormation();
    ZrPlayerList bench;
    if (!formation.IsNull())
        squad.ComputeFormationRating(formation, *players, bench, true);
    if (players->size() > ZrFormationData::PITCH_POSITIONS)
        players->resize(ZrFormationData::PITCH_POSITIONS);
    return formation;
}

ZrGuiWidget* ZrGuiInterfacePreMatch::FindInPresentation(const char* name) const
{
    return m_kPresentation ? ZrRttiKindCast<ZrGuiWidget>(m_kPresentation->FindChildByName(ZrString8(name), true))
                           : nullptr;
}

bool ZrGuiInterfacePreMatch::Initialise()
{
    ZrSceneObject* panel = m_pOwnLevel ? m_pOwnLevel->FindEntityByName(ZrString8(PANEL)) : nullptr;
    if (!panel || !ZrRttiKindCast<ZrTargetVolume>(panel)) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfacePreMatch: the level has no \"PreMatchPanel\" target volume\n");
        return false;
    }
    if (!GetLevel())
        SetLevel(m_pOwnLevel);
    ZrGuiMovie* presentation =
        LoadLayout(ZrPath(u"Flash\\Gui\\PreMatch\\ZrGuiMatchPresentation.xml"), nullptr, CENTRED);
    if (!presentation)
        return false;
    m_kPresentation = presentation;
    const ZrSceneGraphNode* from = panel->GetSceneGraphRoot();
    const auto place = [this, from]() {
        ZrSceneGraphNode* node = from ? GetItem(GetItemCount() - 1).m_kModel->GetSceneGraphRoot() : nullptr;
        if (node) {
            node->SetLocalTranslation(from->GetLocalTranslation());
            node->SetLocalRotation(from->GetLocalRotation());
        }
    };
    place();
    SetCancelDelegate(presentation, &OnCancelAction, this);
    ZrGuiMovie* warning = LoadLayout(ZrPath(u"Flash\\Gui\\Common\\Pop-upBox\\ZrGuiWarningBox.xml"), nullptr, CENTRED);
    if (warning) {
        m_kWarning = warning;
        place();
        if (ZrFlashMovie* flash = warning->GetFlashMovie())
            flash->SetVisible(false);
        // The box's own labels, not a "text" deeper in it.
        ZrGuiObject* box = warning->GetWindow() ? static_cast<ZrGuiObject*>(warning->GetWindow()) : warning;
        if (auto* title = ZrRttiKindCast<ZrGuiLabel>(box->FindChildByName(ZrString8("titleText"), false)))
            title->SetTextId(ZrString8("ZR_GUI_PREMATCH_SKIPTHEMATCH_TITLE"));
        if (auto* text = ZrRttiKindCast<ZrGuiLabel>(box->FindChildByName(ZrString8("text"), false)))
            text->SetTextId(ZrString8("ZR_GUI_PREMATCH_SKIPTHEMATCH_MESSAGE"));
    }
    if (ZrFlashMovie* flash = presentation->GetFlashMovie())
        flash->SetVisible(true);
    PlaceCamera(panel);
    // The user's side takes his formation, the other the opponents'; with neither the user's, both the opponents'.
    const u32 presence = m_kSetup ? m_kSetup->GetPairPresenceState() : 2;
    for (u32 side = 0; side < 2; ++side)
        m_akFormations[side] =
            ZrFormationData::FindFirstOfType(presence == side ? USER_FORMATION : OPPONENT_FORMATION);
    BindButtons(true);
    if (ZrGuiWidget* right = FindInPresentation("rightButton"))
        right->SetDisabled(false);
    Fill();
    SetStatus(LOADED);
    return true;
}

void ZrGuiInterfacePreMatch::PlaceCamera(ZrSceneObject* panel)
{
    auto* controller = ZrRttiKindCast<ZrGuiCameraController>(GetCameraController());
    ZrCamera* camera = m_pOwnLevel ? m_pOwnLevel->GetActiveCamera() : nullptr;
    if (!controller || !camera || GetParent())
        return;
    ZrVec3 position, ahead;
    if (!GetAnchorPoints(m_pOwnLevel, ZrString8("PreMatchCamera"), position, ahead))
        return;
    // The camera looks at the level's "void" point when it has one, else at the panel.
    ZrVec3 lookAt = panel->GetSceneGraphRoot() ? panel->GetSceneGraphRoot()->GetLocalTranslation() : ahead;
    if (m_pOwnLevel->FindEntityByName(ZrString8("void")))
        GetAnchorPoints(m_pOwnLevel, ZrString8("void"), lookAt, ahead);
    controller->TakeOverFrom(camera->GetActiveController());
    camera->SetActiveController(controller);
    camera->SetTranslation(position);
    camera->LookAt(lookAt);
    // There at once.
    controller->SetDuration(0.0f);
    controller->StartMoveLookAt(lookAt, position, 0.0f);
}

void ZrGuiInterfacePreMatch::Fill()
{
    if (!m_kSetup)
        return;
    for (u32 side = 0; side < 2; ++side) {
        const ZrSquadData& squad = m_kSetup->GetSide(side).m_kSquad;
        ZrPlayerList players;
        const ZrFormationData formation = ChooseLineUp(squad, m_akFormations[side], &players);
        f32 strengths[7];
        ZrSquadData::ComputeTeamStrengths(strengths, players, formation.IsNull() ? nullptr : &formation);
        const char digit = char('1' + side);
        SetPlainText(FindInPresentation(side ? "textTeam02" : "textTeam01"),
                     squad.IsNull() ? ZrString16() : squad.GetName());
        for (u32 part = 0; part < 3; ++part) {
            m_afFigures[side][part] = strengths[3 + part];
            SetPlainText(FindInPresentation(FIGURE_LABELS[side][part]),
                         ZrString16(u"%1").Arg(i32(std::trunc(strengths[3 + part]))));
        }
        const std::string overall = std::string("overallValueTeam") + digit;
        if (auto* indicator = ZrRttiKindCast<ZrGuiStatusIndicator>(FindInPresentation(overall.c_str())))
            indicator->SetValueFraction(squad.IsNull() ? 0.1f : squad.GetRatingStep());
        const char logoName[] = {'L', 'o', 'g', 'o', digit, 0};
        if (auto* logo = ZrRttiKindCast<ZrGuiTeamLogoNew>(FindInPresentation(logoName))) {
            if (!squad.IsNull()) {
                u8 data[48] = {};
                squad.GetLogo(data);
                logo->SetLogoData(data);
            }
        }
    }
    SetPlainText(FindInPresentation("CompetitionText"), CompetitionText(m_kSetup->GetMatch()));
    const ZrSquadData& home = m_kSetup->GetSide(0).m_kSquad;
    const ZrDbRowRef stadium = home.IsNull() ? ZrDbRowRef() : home.GetStadium();
    SetPlainText(FindInPresentation("stadiumText"),
                 Substitute(ZrSettings::GetString16Unsafe("ZR_GUI_PREMATCH_STADIUM"),
                            stadium.m_uRecord ? ZrStadiumsDataTable::GetName(stadium.m_uRecord) : ZrString16()));
    SetPlainText(FindInPresentation("refereeText"),
                 Substitute(ZrSettings::GetString16Unsafe("ZR_GUI_PREMATCH_REFEREE"), m_kSetup->m_strRefereeName));
}

void ZrGuiInterfacePreMatch::BindButtons(bool add)
{
    if (add == m_bBound)
        return;
    const struct
    {
        ZrGuiMovie* m_pMovie;
        const char* m_pName;
        ZrGuiHandler m_kHandler;
    } buttons[] = {
        {m_kPresentation.Get(), "leftButton", ZrBind<&ZrGuiInterfacePreMatch::OnLeft>(this)},
        {m_kPresentation.Get(), "centralButton", ZrBind<&ZrGuiInterfacePreMatch::OnCentral>(this)},
        {m_kPresentation.Get(), "rightButton", ZrBind<&ZrGuiInterfacePreMatch::OnRight>(this)},
        {m_kWarning.Get(), "confirmButton", ZrBind<&ZrGuiInterfacePreMatch::OnConfirm>(this)},
        {m_kWarning.Get(), "cancelButton", ZrBind<&ZrGuiInterfacePreMatch::OnCancel>(this)},
    };
    for (const auto& entry : buttons) {
        ZrGuiObject* found = entry.m_pMovie ? entry.m_pMovie->FindChildByName(ZrString8(entry.m_pName), true) : nullptr;
        if (ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(found))
            button->EnableEventHandler(entry.m_kHandler, add);
    }
    m_bBound = add;
}

void ZrGuiInterfacePreMatch::DetachFromScene()
{
    BindButtons(false);
    ZrGui3dInterface::DetachFromScene();
}

void ZrGuiInterfacePreMatch::Choose(u32 choice)
{
    // Once: a second click while the close waits in the queue chooses nothing.
    if (m_bChosen)
        return;
    m_bChosen = true;
    ZrRefPtr<ZrGuiInterfacePreMatch> keep(this);
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
    else
        DetachFromScene();
    m_kChoice.Invoke(choice);
}

void ZrGuiInterfacePreMatch::ShowWarning()
{
    if (!m_kWarning)
        return;
    if (ZrFlashMovie* flash = m_kWarning->GetFlashMovie())
        flash->SetVisible(true);
    if (ZrFlashMovie* flash = m_kPresentation ? m_kPresentation->GetFlashMovie() : nullptr)
        flash->SetVisible(false);
    m_bWarningShown = true;
}

void ZrGuiInterfacePreMatch::HideWarning()
{
    if (ZrFlashMovie* flash = m_kWarning ? m_kWarning->GetFlashMovie() : nullptr)
        flash->SetVisible(false);
    if (ZrFlashMovie* flash = m_kPresentation ? m_kPresentation->GetFlashMovie() : nullptr)
        flash->SetVisible(true);
    m_bWarningShown = false;
}

void ZrGuiInterfacePreMatch::OnLeft(ZrGuiWidget*, i32)
{
    Choose(CHOICE_TACTICS);
}

void ZrGuiInterfacePreMatch::OnCentral(ZrGuiWidget*, i32)
{
    Choose(CHOICE_PLAY);
}

void ZrGuiInterfacePreMatch::OnRight(ZrGuiWidget*, i32)
{
    ShowWarning();
}

void ZrGuiInterfacePreMatch::OnConfirm(ZrGuiWidget*, i32)
{
    Choose(CHOICE_SIMULATE);
}

void ZrGuiInterfacePreMatch::OnCancel(ZrGuiWidget*, i32)
{
    HideWarning();
}

void ZrGuiInterfacePreMatch::OnCancelAction(void* object, ZrGuiMovie*)
{
    // Cancelling on the panel chooses nothing: the owner acts only on 1, 2 and 3, so the panel stays. On the box it
    // goes back to the panel.
    auto* self = static_cast<ZrGuiInterfacePreMatch*>(object);
    if (self->m_bWarningShown)
        self->HideWarning();
}
