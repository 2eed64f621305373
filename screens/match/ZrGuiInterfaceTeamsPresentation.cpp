// ZrGuiInterfaceTeamsPresentation: filling both sides' line-ups and following the movie to its end.
#include "screens/match/ZrGuiInterfaceTeamsPresentation.h"

#include "core/ZrPath.h"
#include "data/ZrFormationData.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "rtti/ZrRttiClass.h"

#include <string>

namespace
{
const char16_t* const TEAMS_PRESENTATION_LAYOUT = u"Flash\\Gui\\PreMatch\\ZrGuiTeamspresentation.xml";

void SetPresentationText(ZrGuiMovie* movie, const std::string& name, const ZrStringBase16& text)
{
    if (auto* label = ZrRttiKindCast<ZrGuiLabel>(movie->FindChildByName(ZrString8(name.c_str()), true)))
        label->SetText(text);
}
} // namespace

ZrGuiInterfaceTeamsPresentation::ZrGuiInterfaceTeamsPresentation(ZrLevel*, ZrMatchSetup* setup) : m_kSetup(setup)
{
}

ZrGuiInterfaceTeamsPresentation::~ZrGuiInterfaceTeamsPresentation()
{
    DetachFromScene();
    m_kSetup = nullptr;
}

bool ZrGuiInterfaceTeamsPresentation::Initialise()
{
    ZrGui2dInterface::Initialise();
    m_kMovie = LoadGuiFile(ZrPath(TEAMS_PRESENTATION_LAYOUT));
    ZrFlashMovie* flash = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr;
    if (!flash) {
        m_bFinished = true;
        SetStatus(LOADED);
        return true;
    }
    FillSide(0);
    flash->AddFsCommandDelegate(ZrConstString16(u"FillAwaySquad"), this, &OnFillAwaySquadCommand);
    flash->AddFsCommandDelegate(ZrConstString16(u"EndMovie"), this, &OnEndMovieCommand);
    m_bListening = true;
    SetStatus(LOADED);
    return true;
}

void ZrGuiInterfaceTeamsPresentation::DetachFromScene()
{
    ZrFlashMovie* flash = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr;
    if (flash && m_bListening) {
        flash->RemoveFsCommandDelegate(ZrConstString16(u"FillAwaySquad"), this, &OnFillAwaySquadCommand);
        flash->RemoveFsCommandDelegate(ZrConstString16(u"EndMovie"), this, &OnEndMovieCommand);
    }
    m_bListening = false;
}

void ZrGuiInterfaceTeamsPresentation::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    if (m_kMovie)
        m_kMovie->SetViewportAligned(this, ALIGN_MIDDLE | ALIGN_CENTRE, 0.8f, 0.0f, 0.0f);
}

ZrString16 ZrGuiInterfaceTeamsPresentation::RowText(u32 side, const ZrStringBase16& role, u32 shirt,
                                                    const ZrStringBase16& name)
{
    const ZrString16 number = ZrString16(u"%1").Arg(shirt);
    ZrString16 row;
    const ZrStringBase16& first = side == 0 ? role : name;
    const ZrStringBase16& last = side == 0 ? name : role;
    row.Append(first);
    row.Append(u"  ");
    row.Append(number);
    row.Append(u"  ");
    row.Append(last);
    return row;
}

void ZrGuiInterfaceTeamsPresentation::FillSide(u32 side)
{
    if (!m_kSetup || !m_kMovie || side > 1)
        return;
    const ZrMatchSetup::Side& entry = m_kSetup->GetSide(side);
    const ZrSquadData& squad = entry.m_kSquad;
    const std::string digit(1, char('1' + side));
    const bool present = !squad.IsNull();
    SetPresentationText(m_kMovie.Get(), "textTeam" + digit, present ? squad.GetName() : ZrString16());
    ZrString16 module;
    if (present) {
        const ZrFormationData formation = squad.GetCurrentFormation();
        if (!formation.IsNull())
            module = formation.GetModuleText();
    }
    SetPresentationText(m_kMovie.Get(), "textFormation" + digit, module);
    SetPresentationText(m_kMovie.Get(), "coachName" + digit,
                        present ? ZrSquadsDataTable::GetCoachName(squad.GetRecord()) : ZrString16());
    const u32 count = static_cast<u32>(entry.m_vEntries.size());
    for (u32 i = 0; i <= ZrMatchSetup::LAST_STARTING_POSITION; ++i) {
        ZrString16 row;
        if (i < count && entry.m_vEntries[i].m_pkPlayer) {
            const ZrMatchLineUpEntry& starter = entry.m_vEntries[i];
            const ZrPlayerData player(starter.m_pkPlayer);
            row = RowText(side, ZrPlayerData::GetRoleLabel(static_cast<u32>(starter.m_iRole)),
                          player.GetShirtNumber(), player.GetDisplayShortName());
        }
        SetPresentationText(m_kMovie.Get(), "team" + digit + "Player" + std::to_string(i + 1), row);
    }
    if (present)
        if (auto* logo = ZrRttiKindCast<ZrGuiTeamLogoNew>(
                m_kMovie->FindChildByName(ZrString8(("Logo" + digit).c_str()), true))) {
            u8 data[48] = {};
            squad.GetLogo(data);
            logo->SetLogoData(data);
        }
}

void ZrGuiInterfaceTeamsPresentation::OnEndMovie()
{
    if (ZrFlashMovie* flash = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr)
        flash->SetVisible(false);
    SetVisible(false);
    m_bFinished = true;
}

void ZrGuiInterfaceTeamsPresentation::OnFillAwaySquadCommand(void* object, ZrFlashMovie*, const ZrString16&,
                                                             const ZrString16&)
{
    static_cast<ZrGuiInterfaceTeamsPresentation*>(object)->OnFillAwaySquad();
}

void ZrGuiInterfaceTeamsPresentation::OnEndMovieCommand(void* object, ZrFlashMovie*, const ZrString16&,
                                                        const ZrString16&)
{
    static_cast<ZrGuiInterfaceTeamsPresentation*>(object)->OnEndMovie();
}
