// ZrKitEditorTestScript: serves the kit editor's texture script from memory while it lives (the eight functions
// answer true unless the text says otherwise), and builds a footballer model with the kit's meshes, for the tests of
// the kit editor's component, entities and pages.
#pragma once

#include "core/ZrAllocator.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"

#include <cstring>
#include <string>

inline std::string& ZrKitEditorTestScriptText()
{
    static std::string s_strText;
    return s_strText;
}

// Every function the component calls, answering true.
inline const char* ZrKitEditorTrueScript()
{
    return "function KitEditorGenerateTop03Texture(d, r, c) return true end\n"
           "function KitEditorGenerateTop47Texture(d, r, c) return true end\n"
           "function KitEditorGenerateTopTextTexture(d, r, c) return true end\n"
           "function KitEditorGenerateBottom03Texture(d, r, c) return true end\n"
           "function KitEditorGenerateBottomTextTexture(d, r, c) return true end\n"
           "function KitEditorGenerateSocksTexture(d, r, c) return true end\n"
           "function KitEditorGenerateLogoTexture(d, r, c) return true end\n"
           "function KitEditorGenerateFaceAndSkin(d, m, r, c) return true end\n";
}

class ZrKitEditorTestScriptScope
{
public:
    explicit ZrKitEditorTestScriptScope(const char* text = ZrKitEditorTrueScript())
    {
        ZrKitEditorTestScriptText() = text;
        m_pSaved = ZrScriptCacheManager::GetFileReader();
        ZrScriptCacheManager::SetFileReader(&Read);
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
    }
    ~ZrKitEditorTestScriptScope()
    {
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
        ZrScriptCacheManager::SetFileReader(m_pSaved);
    }
    ZrKitEditorTestScriptScope(const ZrKitEditorTestScriptScope&) = delete;
    ZrKitEditorTestScriptScope& operator=(const ZrKitEditorTestScriptScope&) = delete;

private:
    static ZrScriptCacheManager::EReadResult Read(const ZrPath&, u8** bytes, u32* count)
    {
        const std::string& text = ZrKitEditorTestScriptText();
        *count = static_cast<u32>(text.size());
        *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
        std::memcpy(*bytes, text.data(), *count);
        return ZrScriptCacheManager::READ_OK;
    }
    ZrScriptCacheManager::FileReader m_pSaved = nullptr;
};

// A model with the kit's meshes (shirt, shorts, socks, shoes) and a head.
inline ZrModel* ZrMakeKitEditorTestModel()
{
    ZrModel* model = new ZrModel();
    model->SetSceneGraph(new ZrSceneGraph());
    for (const char* name : {"L0_PlayerShortTShirt", "L0_PlayerShorts", "L0_LongSocks", "L0_PlayerShoes", "L0_Head"}) {
        EnMesh* engine = new EnMesh;
        engine->SetName(name);
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
        model->AttachMesh(mesh.Get(), nullptr, true);
    }
    return model;
}
