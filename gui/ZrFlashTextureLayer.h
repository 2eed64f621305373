// ZrFlashTextureLayer: a layer of a generated texture drawn by a Flash movie: one task loads the movie, a second
// prepares it, and the layer draws it once into the texture being generated. ZrFlashLogoTextureLayer is the layer
// whose movie draws a team crest from a packed 48-byte logo code placed by five numbers.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrTask.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrTextureLayer.h"

class ZrFlashOverlayMovie;

class ZrFlashTextureLayer : public ZrTextureLayer
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "swf", optional.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        ZrPath GetSwfPath() const { return m_kSwf; }
        void SetSwfPath(const ZrPath& path) { m_kSwf = path; }

        ZrPath m_kSwf;
    };

    // Loads the movie (hidden, first frame run); destroys a movie it still holds.
    struct LoadTask
    {
        ~LoadTask();
        void Run();
        void DestroyMovie();
        ZrPath m_kPath;
        ZrFlashOverlayMovie* m_pMovie = nullptr;
    };
    // Prepares the loaded movie through the layer's ApplyToMovie.
    struct ApplyTask
    {
        void Run();
        ZrFlashTextureLayer* m_pLayer = nullptr;
        LoadTask* m_pLoad = nullptr;
        bool m_bResult = false;
    };

    ZrFlashTextureLayer();
    ~ZrFlashTextureLayer() override;

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The descriptor's movie path (empty without a descriptor of this kind).
    void GetKey(ZrString8& key) const override;
    // With a descriptor of this kind and a workflow in the context: the load task, then the apply task, before the
    // context's current task.
    void LoadResources(ZrTaskContext* context) override;
    // Draws into the canvas's current target: the rectangle as fractions of the target.
    bool Draw(ZrBakingCanvas* canvas, f32 x, f32 y, f32 width, f32 height) override;
    // The movie, shown over (left, top, width, height) of a W × H target and drawn now; then hidden and destroyed.
    // False when there is no prepared movie.
    bool DrawMovie(f32 left, f32 top, f32 width, f32 height, f32 textureWidth, f32 textureHeight);
    virtual bool ApplyToMovie(ZrFlashOverlayMovie*) { return true; }

    const LoadTask& GetLoadTask() const { return m_kLoad; }
    const ApplyTask& GetApplyTask() const { return m_kApply; }
    ZrTask* GetLoadWorkflowTask() const { return m_pLoadTask; }
    ZrTask* GetApplyWorkflowTask() const { return m_pApplyTask; }

protected:
    const Descriptor* GetOwnDescriptor() const;

private:
    void ReleaseTasks();

    LoadTask m_kLoad;
    ApplyTask m_kApply;
    ZrTaskMemberJob<LoadTask> m_kLoadJob;
    ZrTaskMemberJob<ApplyTask> m_kApplyJob;
    ZrTask* m_pLoadTask = nullptr;  // counted
    ZrTask* m_pApplyTask = nullptr; // counted
};

class ZrFlashLogoTextureLayer : public ZrFlashTextureLayer
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A club's logo description seen as 384 bits, bit 0 the highest bit of byte 0; fields run from their offset
    // onwards, highest bit first, across bytes.
    class GenerationCode : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();
        static constexpr u32 BYTES = ZrGuiTeamLogoNew::LOGO_BYTES;
        static constexpr u32 BITS = BYTES * 8;
        static constexpr u32 MAX_FIELD_BITS = 32;

        // Scripts give these: a count outside 1..32 or a field past bit 384 answers 0 (logged) and changes nothing.
        u32 GetValueFromBuffer(u32 offset, u32 count) const;
        void SetValueToBuffer(u32 offset, u32 count, u32 value);
        // "0x" and 96 upper-case hexadecimal digits.
        ZrString8 ToText() const;
        // Exactly "0x" and 96 hexadecimal digits (either case); false (nothing changed) otherwise.
        bool FromText(const ZrStringBase8& text);
        bool OpEq(const GenerationCode& other) const;
        bool OpNe(const GenerationCode& other) const { return !OpEq(other); }

        u8 m_aBytes[BYTES] = {};
    };

    class Descriptor : public ZrFlashTextureLayer::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "logoCode", "posX", "posY", "sizeX", "sizeY" and "rotation", all required; a code text that does not
        // parse leaves the code as it was and the load successful.
        bool StreamLoad(ZrGameStream& stream) override;
        // The code as it was read when there is such a text, else its hexadecimal text.
        bool StreamSave(ZrGameStream& stream) override;

        GenerationCode GetGenerationCode() const { return m_kCode; }
        void SetGenerationCode(const ZrString16& text);
        void SetPosX(f32 value) { m_fPosX = value; }
        void SetPosY(f32 value) { m_fPosY = value; }
        void SetSizeX(f32 value) { m_fSizeX = value; }
        void SetSizeY(f32 value) { m_fSizeY = value; }
        void SetRotation(f32 value) { m_fRotation = value; }

        GenerationCode m_kCode;
        ZrString8 m_strCode;
        f32 m_fPosX = 0.0f, m_fPosY = 0.0f, m_fSizeX = 0.0f, m_fSizeY = 0.0f, m_fRotation = 0.0f;
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The path, then " code posX posY sizeX sizeY rotation".
    void GetKey(ZrString8& key) const override;
    // "ZrGuiTeamLogoSetLogoWithParams" [crest, posX, posY, sizeX, sizeY, rotation], then
    // "ZrGuiTeamLogoHideBackground"; false without a logo descriptor.
    bool ApplyToMovie(ZrFlashOverlayMovie* movie) override;
};
