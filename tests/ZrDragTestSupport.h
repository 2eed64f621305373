// ZrDragTestSupport: what the drag-and-drop tests share: a stand-in planner that accepts every lift.
#pragma once

#include "ai/ZrGomapMessageManager.h"
#include "core/ZrString.h"

#include <vector>

// Set on a receiver (ZrGomapMessageManager::SetPlanner), it answers "SelectedForDragging" with success.
inline void ZrTestAcceptLift(void*, const ZrGomapMessageManager::Message& message,
                             std::vector<ZrGomapMessageManager::Attribute>* attributes)
{
    if (message.m_kMessage.m_uValue == ZrLabel8("SelectedForDragging").m_uValue)
        attributes->push_back(ZrGomapMessageManager::MakeFloatAttribute(ZrLabel8("Success"), 1.0f));
}
