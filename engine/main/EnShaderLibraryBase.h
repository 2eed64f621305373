// EnShaderLibraryBase: the common base of shader libraries (the effect library derives from it): a named root whose
// shader queries answer nothing, with the renderer and the library's information record.
#pragma once

#include "engine/main/EnShaderInfo.h"

class EnRenderer;
class EnShader;

// The counted layer under every shader library: its name, an owned copy. It sits here, under the base that the main
// library defines, because a library class never reaches up to the frame renderer's folder.
class EnShaderLibraryRoot : public EnRefObject
{
public:
    explicit EnShaderLibraryRoot(const char* name);
    ~EnShaderLibraryRoot() override;
    EnShaderLibraryRoot(const EnShaderLibraryRoot&) = delete;
    EnShaderLibraryRoot& operator=(const EnShaderLibraryRoot&) = delete;

    const char* GetName() const { return m_pcName; }
    // The shader of that name and implementation; null in the root.
    virtual EnShader* GetShader(EnRenderer* renderer, const char* name, u32 implementation);
    virtual bool ReleaseShader(EnShader* shader);
    virtual bool ReleaseShaderByName(const char* name, u32 implementation);
    virtual EnShaderLibraryInfo* GetLibraryInfo() const = 0;
    virtual void SetLibraryInfo(EnShaderLibraryInfo* info) = 0;

private:
    char* m_pcName = nullptr;
};

class EnShaderLibraryBase : public EnShaderLibraryRoot
{
public:
    explicit EnShaderLibraryBase(const char* name) : EnShaderLibraryRoot(name) {}
    ~EnShaderLibraryBase() override;

    // No reference added.
    EnShaderLibraryInfo* GetLibraryInfo() const override { return m_spInfo; }
    void SetLibraryInfo(EnShaderLibraryInfo* info) override;
    virtual void SetRenderer(EnRenderer* renderer) { m_pkRenderer = renderer; }
    EnRenderer* GetRenderer() const { return m_pkRenderer; }

private:
    EnRenderer* m_pkRenderer = nullptr;
    u32 m_uValue = 0;
    EnPointer<EnShaderLibraryInfo> m_spInfo;
};
