// ZrPlayersPresentationInformation: the descriptor and the board's animations without a movie.
#include "screens/frontend/ZrPlayersPresentationInformation.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationInformation, "ZrPlayersPresentationInformation", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersPresentationInformation, 6, nullptr)

ZrPlayersPresentationInformation::ZrPlayersPresentationInformation() = default;

ZrPlayersPresentationInformation::~ZrPlayersPresentationInformation() = default;

void ZrPlayersPresentationInformation::Open(bool)
{
    ++m_uOpenCount;
    m_bOpen = true;
}

void ZrPlayersPresentationInformation::Close()
{
    ++m_uCloseCount;
    m_bOpen = false;
    m_kAnimationSwap.Invoke0();
    m_kAnimationFinished.Invoke0();
}
