// ZrTreesRenderClick: the engine's rendering of a tree click is the trees manager's Render of its kind.
#include "render/trees/ZrTreesRenderClick.h"

#include "render/trees/ZrTreesManager.h"

void ZrTreesRenderClick::PerformRendering(u32 frameId)
{
    (void)frameId;
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance())
        manager->Render(this, m_bWireframe);
}
