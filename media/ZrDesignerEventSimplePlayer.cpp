// ZrDesignerEventSimplePlayer: the playing and paused state of one sound name.
#include "media/ZrDesignerEventSimplePlayer.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventSimplePlayer, "ZrDesignerEventSimplePlayer", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDesignerEventSimplePlayer, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrDesignerEventSimplePlayer::ZrDesignerEventSimplePlayer(const ZrStringBase8& name)
    : m_strName(name), m_kNameLabel(name)
{
}

ZrDesignerEventSimplePlayer::~ZrDesignerEventSimplePlayer() = default;

void ZrDesignerEventSimplePlayer::Play()
{
    ++m_uPlayCount;
    m_bPlaying = true;
    m_bPaused = false;
}

void ZrDesignerEventSimplePlayer::Stop()
{
    ++m_uStopCount;
    m_bPlaying = false;
    m_bPaused = false;
}

void ZrDesignerEventSimplePlayer::SetPaused(bool paused)
{
    if (m_bPlaying)
        m_bPaused = paused;
}
