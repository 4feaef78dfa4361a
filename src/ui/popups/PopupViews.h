#pragma once
// The popup templates, built in code from assets/data/popups.json and the art, and the popup
// manager that owns them. Every popup root is named after its class ("GameOverPopup"), its
// panel "Content", its buttons "Btn..." ("BtnClose", "BtnContinue"...).
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "ui/popups/IPopupHost.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

// A full-screen "Popups" container under `parent` holding the PopupManager, its puConfigs
// filled with every template this folder builds (orders from popups.json). The star box
// template belongs to the star box: add it with puConfigs.SetPrefab(PUType::STAR_BOX, ...).
// `host` goes to every popup the manager makes (null: NoPopupHost).
PopupManager* BuildPopupManager(Brackle::Engine::GameObject* parent, std::shared_ptr<IPopupHost> host);
// The rows of popups.json with this folder's templates; `path` empty = the assets root's file.
PUConfigs LoadPUConfigs(const std::string& path = {});
// The drawing order popups.json gives a kind (0 when absent).
int PopupOrderFromAssets(PUType type);

// The buttons of the game screen, talking to `host`.
Brackle::Engine::GameObject* BuildPauseButton(Brackle::Engine::GameObject* parent, std::shared_ptr<IPopupHost> host);
Brackle::Engine::GameObject* BuildRetryButton(Brackle::Engine::GameObject* parent, std::shared_ptr<IPopupHost> host);

// One template per kind, as the last child of `parent`.
PopupBase* BuildGameOverPopup(Brackle::Engine::GameObject* parent);
PopupBase* BuildPausePopup(Brackle::Engine::GameObject* parent);
PopupBase* BuildGuidePopup(Brackle::Engine::GameObject* parent);
PopupBase* BuildTutorialPopup(Brackle::Engine::GameObject* parent);
PopupBase* BuildNewVersionPU(Brackle::Engine::GameObject* parent);
PopupBase* BuildNotiToast(Brackle::Engine::GameObject* parent);
PopupBase* BuildRatingPopup(Brackle::Engine::GameObject* parent);
PopupBase* BuildPClaimRotate(Brackle::Engine::GameObject* parent);
PopupBase* BuildNewbestPU(Brackle::Engine::GameObject* parent);
PopupBase* BuildAdErrorPopup(Brackle::Engine::GameObject* parent);
PopupBase* BuildOutOfRotatePU(Brackle::Engine::GameObject* parent);
PopupBase* BuildOutOfSpacePU(Brackle::Engine::GameObject* parent);
PopupBase* BuildLoadingAdCover(Brackle::Engine::GameObject* parent);
PopupBase* BuildMenuPU(Brackle::Engine::GameObject* parent);

}  // namespace Brackle::Quillory::Main
