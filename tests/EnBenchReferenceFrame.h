// EnBenchReferenceFrame: the reference the drawing benchmarks measure against: a clear and one full-screen quad of a
// 256 x 256 texture, drawn straight on the device.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/d3d9/ZrD3D9.h"

class EnBenchReferenceQuad
{
public:
    EnBenchReferenceQuad(IDirect3DDevice9* device, u32 width, u32 height) : m_pDevice(device)
    {
        // The 9Ex device has no managed pool: a dynamic texture is locked there.
        if (m_pDevice->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pTexture, nullptr) !=
                D3D_OK &&
            m_pDevice->CreateTexture(256, 256, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &m_pTexture,
                                     nullptr) != D3D_OK) {
            m_pTexture = nullptr;
            return;
        }
        D3DLOCKED_RECT locked{};
        if (m_pTexture->LockRect(0, &locked, nullptr, 0) == D3D_OK) {
            for (u32 y = 0; y < 256; ++y)
                for (u32 x = 0; x < 256; ++x)
                    static_cast<u32*>(locked.pBits)[y * (locked.Pitch / 4) + x] = 0xFF000000u | (x << 16) | (y << 8);
            m_pTexture->UnlockRect(0);
        }
        const f32 w = f32(width), h = f32(height);
        const Vertex quad[4] = {{0, 0, 0.5f, 1, 0, 0}, {w, 0, 0.5f, 1, 1, 0}, {0, h, 0.5f, 1, 0, 1}, {w, h, 0.5f, 1, 1, 1}};
        for (u32 i = 0; i < 4; ++i)
            m_akQuad[i] = quad[i];
    }
    ~EnBenchReferenceQuad()
    {
        if (!m_pTexture)
            return;
        m_pDevice->SetTexture(0, nullptr);
        m_pTexture->Release();
    }
    EnBenchReferenceQuad(const EnBenchReferenceQuad&) = delete;
    EnBenchReferenceQuad& operator=(const EnBenchReferenceQuad&) = delete;

    bool IsReady() const { return m_pTexture != nullptr; }
    // The quad alone, into whatever target is bound.
    void DrawQuad()
    {
        m_pDevice->SetTexture(0, m_pTexture);
        m_pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_akQuad, sizeof(Vertex));
    }
    // One whole reference frame: clear, the quad, present.
    void Frame()
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040u, 1.0f, 0);
        m_pDevice->BeginScene();
        DrawQuad();
        m_pDevice->EndScene();
        m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    struct Vertex
    {
        f32 x, y, z, w, u, v;
    };
    IDirect3DDevice9* m_pDevice;
    IDirect3DTexture9* m_pTexture = nullptr;
    Vertex m_akQuad[4] = {};
};
