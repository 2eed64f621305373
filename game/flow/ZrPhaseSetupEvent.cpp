// ZrPhaseSetupEvent: the calendar commands, their readers and their runs.
#include "game/flow/ZrPhaseSetupEvent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "world/ZrWorldIconTypes.h"

namespace
{
const ZrConstString16 ATTRIBUTE_NAME(u"Name");
const ZrConstString16 ATTRIBUTE_MOVIE(u"Movie");

ZrSetupEventCommand* CreateJumpToDay(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    ZrLabel8 day;
    if (!parser.ReadLabelAttribute(node, ATTRIBUTE_NAME, day, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED))
        return nullptr;
    ZrJumpToDayCommand* command = new ZrJumpToDayCommand();
    command->m_kTargetDay = day;
    return command;
}

ZrSetupEventCommand* CreateDisableGui(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    ZrLabel8 interface;
    ZrLabel8 movie;
    const bool hasName = parser.ReadLabelAttribute(node, ATTRIBUTE_NAME, interface, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED);
    parser.ReadLabelAttribute(node, ATTRIBUTE_MOVIE, movie, ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL);
    if (!hasName)
        return nullptr;
    ZrDisableGuiCommand* command = new ZrDisableGuiCommand();
    command->m_kInterface = interface;
    command->m_kMovie = movie;
    return command;
}

ZrSetupEventCommand* CreateDisableWorldIcon(ZrSetupEventParser& parser, const ZrXmlNode* node)
{
    ZrString16 name;
    if (!parser.ReadAttribute(node, ATTRIBUTE_NAME, name, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED))
        return nullptr;
    ZrDisableWorldIconCommand* command = new ZrDisableWorldIconCommand();
    // A name that is no icon id gives the value past the last id, which no building has.
    command->m_uWorldIconId = ZrWorldIconTypes::ParseIconsId(name);
    return command;
}

ZrSetupEventCommand* CreateEndGame(ZrSetupEventParser&, const ZrXmlNode*)
{
    return new ZrEndGameCommand();
}
} // namespace

void ZrPhaseSetupEvent::RegisterCommands(ZrSetupEventParser& parser) const
{
    ZrAiAgentSetupEvent::RegisterCommands(parser);
    parser.RegisterCreator(u"JumpToDay", &CreateJumpToDay);
    parser.RegisterCreator(u"DisableGui", &CreateDisableGui);
    parser.RegisterCreator(u"DisableWorldIcon", &CreateDisableWorldIcon);
    parser.RegisterCreator(u"EndGame", &CreateEndGame);
}

bool ZrJumpToDayCommand::Execute(ZrObject* target, ZrObject*)
{
    ZrPhaseDirector* director = ZrRttiKindCast<ZrPhaseDirector>(target);
    if (!director) {
        ZR_LOG_ERROR("%s", "Invalid JumpToDay command target");
        return false;
    }
    director->SetNextDaySpecification(m_kTargetDay);
    return true;
}

bool ZrDisableGuiCommand::Execute(ZrObject*, ZrObject*)
{
    ZrGuiManager* gui = ZrGuiManager::Instance();
    ZrGuiInterface* interface = gui ? gui->FindInterfaceByLabel(m_kInterface) : nullptr;
    if (!interface)
        return false;
    if (m_kMovie == ZrLabel8())
        interface->SetVisible(false);
    else
        interface->SetMovieVisible(m_kMovie, false);
    return true;
}

bool ZrDisableWorldIconCommand::Execute(ZrObject* target, ZrObject*)
{
    ZrPhaseDirector* director = ZrRttiKindCast<ZrPhaseDirector>(target);
    ZrLevel* level = director ? director->GetLevel() : nullptr;
    ZrPlaygroundGuiManager* manager =
        level ? ZrRttiKindCast<ZrPlaygroundGuiManager>(level->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()))
              : nullptr;
    if (manager)
        manager->RemoveWorldIcon(m_uWorldIconId);
    return true;
}

bool ZrEndGameCommand::Execute(ZrObject*, ZrObject*)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(ZrEventMessage(&g_kEventGameReturnToMainMenu, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    return true;
}
