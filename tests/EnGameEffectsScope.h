// EnGameEffectsScope: the game's effect files loaded into the shader factory for a drawing test on an offscreen
// renderer, with the predefined constant tables when nothing made them; everything it made goes when it does, the
// renderer dropped between the effects and the tables, so the effects never outlive the device they were made on.
#pragma once

#include "engine/dx9/EnD3DXEffectShaderLib.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "tests/EnOffscreenRenderer.h"

class EnGameEffectsScope
{
public:
    // Declare it after the renderer it serves: it drops that renderer first thing on its way out.
    explicit EnGameEffectsScope(EnOffscreenRenderer& renderer) : m_kRenderer(renderer)
    {
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
    }
    ~EnGameEffectsScope()
    {
        if (EnShaderFactory* factory = EnShaderFactory::GetInstance()) {
            factory->RemoveAllShaders();
            factory->RemoveAllLibraries();
        }
        if (m_spFactory)
            EnShaderFactory::SetInstance(nullptr);
        m_spFactory = nullptr;
        m_spLibrary = nullptr;
        EnD3DXEffectFactory::Shutdown();
        EnD3DXEffectLoader::Shutdown();
        m_kRenderer.Drop();
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
    }
    EnGameEffectsScope(const EnGameEffectsScope&) = delete;
    EnGameEffectsScope& operator=(const EnGameEffectsScope&) = delete;

    // The effect files of the folder, reachable by name through the shader factory as the renderer manager makes
    // them; false when they do not load.
    bool Load(const char* folder)
    {
        if (!EnShaderFactory::GetInstance()) {
            m_spFactory = new EnShaderFactory();
            EnShaderFactory::SetInstance(m_spFactory);
        }
        const char* dirs[1] = {folder};
        m_spLibrary = LoadD3DXEffectFiles(m_kRenderer.Get(), 1, dirs, false);
        if (!m_spLibrary)
            return false;
        EnShaderFactory::GetInstance()->InsertLibrary(m_spLibrary);
        return true;
    }
    EnShaderLibraryBase* GetLibrary() const { return m_spLibrary; }

private:
    EnOffscreenRenderer& m_kRenderer;
    EnPointer<EnShaderFactory> m_spFactory;
    EnPointer<EnShaderLibraryBase> m_spLibrary;
    bool m_bOwnTables = false;
};
