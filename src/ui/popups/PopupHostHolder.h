#pragma once
// A piece of the popups' side (a popup, a button in one, a game-screen button) that is handed
// the host by whoever builds it, rather than looking it up. Holders share the host, so a
// callback that outlives its holder (a rewarded video still playing when the popup goes) can
// keep it. Handed none, a holder talks to NoPopupHost.
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "ui/popups/IPopupHost.h"
#include "ui/popups/NoPopupHost.h"

namespace Brackle::Quillory::Main {

class PopupHostHolder {
public:
    void SetHost(std::shared_ptr<IPopupHost> h) { host = h ? std::move(h) : NoPopupHost::Shared(); }
    IPopupHost& Host() const { return *host; }
    const std::shared_ptr<IPopupHost>& SharedHost() const { return host; }

private:
    std::shared_ptr<IPopupHost> host = NoPopupHost::Shared();
};

// Hands `host` to every holder in the tree of `root`, inactive pieces included.
inline void HandHost(const Brackle::Engine::GameObject& root, const std::shared_ptr<IPopupHost>& host) {
    std::vector<PopupHostHolder*> holders;
    root.GetComponentsInChildren(holders, true);
    for (PopupHostHolder* holder : holders) holder->SetHost(host);
}

}  // namespace Brackle::Quillory::Main
