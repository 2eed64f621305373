// EnMeshDrawingTest: the fixture of mesh drawing tests on the OpenGL device offscreen: the renderer, the material,
// mesh and task-pool libraries, the shader tables and the image converter that textures are uploaded through, and one
// view drawn into the frame over a clear colour (the picture saved under BTV_DX9_SHOT_DIR when set).
#pragma once

#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnShaderTablesScope.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/EnTestMeshScope.h"
#include "tests/EnTestSluiceScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

class EnMeshDrawingTest : public testing::Test
{
protected:
    static constexpr u32 WIDTH = 1280;
    static constexpr u32 HEIGHT = 720;

    void SetUp() override
    {
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        m_kTables.emplace();
        // The game's framework installs it at start-up; without one no texture reaches the device (black).
        m_spConverterBefore = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
    }
    void TearDown() override
    {
        m_kOffscreen.Drop();
        m_kTables.reset();
        EnImageConverter::SetImageConverter(m_spConverterBefore);
    }

    // The frame with the view drawn over the background, or null.
    EnPointer<EnPixelData> DrawView(EnRenderView* pkView, const EnColorA& kBackground, const char* pcShot)
    {
        EnDX9Renderer* pkRenderer = m_kOffscreen.Get();
        if (!pkRenderer)
            return nullptr;
        EnPointer<EnViewRenderClick> spClick(new EnViewRenderClick);
        spClick->AppendView(pkView);
        spClick->SetClearMode(EnRenderer::CLEAR_ALL);
        spClick->SetUseRendererBackgroundColor(false);
        spClick->SetBackgroundColor(kBackground);
        EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
        spStep->GetRenderClicks().AddTail(spClick);
        EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
        spFrame->AppendRenderStep(spStep);
        spFrame->Draw();
        EnPointer<EnPixelData> spShot(pkRenderer->TakeScreenShot(nullptr, nullptr));
        if (const char* pcDir = std::getenv("BTV_DX9_SHOT_DIR"))
            pkRenderer->SaveScreenShot((std::string(pcDir) + "/" + pcShot).c_str(), 1);
        spFrame->Display();
        return spShot;
    }

    EnTestSluiceScope m_kSluice;
    EnTestMaterialScope m_kScope;
    EnTestMeshScope m_kMesh;
    // Made after the hooks are reset and released after the renderer is dropped.
    std::optional<EnShaderTablesScope> m_kTables;
    EnOffscreenRenderer m_kOffscreen;
    EnPointer<EnImageConverter> m_spConverterBefore;
};
