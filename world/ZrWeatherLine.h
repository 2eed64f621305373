// ZrWeatherLine, ZrSeasonLine: key-frame lines fed by the game state, so that level elements switch and blend with
// the day's weather (one of four intensities, from the ZR_WEATHER_LINE_* settings the weather manager writes) and
// with the month of the game date. The lines only read; they hold no randomness and no calendar rules.
#pragma once

#include "animation/ZrKeyFrame.h"
#include "platform/ZrTypes.h"

// The four intensities, 0 to 1, that the weather lines read.
extern f32 g_fWeatherLineRain;
extern f32 g_fWeatherLineFog;
extern f32 g_fWeatherLineSnow;
extern f32 g_fWeatherLineClouds;

class ZrWeatherLine : public ZrKeyFrameLine
{
public:
    enum Variable : i32
    {
        NONE = -1,
        Rain = 0,
        Fog = 1,
        Snow = 2,
        Clouds = 3,
    };

    class Descriptor : public ZrKeyFrameLine::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "variable": "rain", "fog", "snow" or "clouds", whole and case-sensitive. Missing: the stream's
        // missing-attribute error, NONE, and the load still succeeds; any other text fails it.
        bool StreamLoad(ZrGameStream& stream) override;
        // A variable outside the four fails the save.
        bool StreamSave(ZrGameStream& stream) override;

        i32 m_eVariable = NONE;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    bool IsCyclic() const override { return false; }
    // The current value of the variable's setting; 0 for any other variable.
    f32 ComputeValue(ZrUpdateContext& context) override;

    i32 GetVariable() const { return m_eVariable; }
    void SetVariable(i32 variable) { m_eVariable = variable; }
    // The attribute's text of a variable; null outside the four.
    static const char* GetVariableText(i32 variable);

private:
    i32 m_eVariable = NONE;
};

class ZrSeasonLine : public ZrKeyFrameLine
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The year wraps round.
    bool IsCyclic() const override { return true; }
    // (month index + 1) / 12 of the owner level's game date: January 1/12, December 1; 0 without an owner.
    f32 ComputeValue(ZrUpdateContext& context) override;
};
