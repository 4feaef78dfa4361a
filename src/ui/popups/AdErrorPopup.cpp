/*
 * Picks the notice's icon and text by whether the network is reachable at each opening, once the
 * base class has started the standard opening animation.
 */
#include "ui/popups/AdErrorPopup.h"

#include "platform/engine/Device.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void AdErrorPopup::ShowPopup() {
    AnimPopupBase::ShowPopup();
    const bool online = Application::internetReachability != NetworkReachability::NotReachable;
    if (objIconNoNetwork) objIconNoNetwork->SetActive(!online);
    if (objIconNoAd) objIconNoAd->SetActive(online);
    if (txtNoti) txtNoti->SetText(online ? TEXT_WITH_NETWORK : TEXT_NO_NETWORK);
}

}  // namespace Brackle::Quillory::Main
