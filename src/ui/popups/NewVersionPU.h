#pragma once
// The notice that a newer version must be installed; both buttons open the store page.
#include <string>

#include "platform/engine/Text.h"
#include "ui/popups/AnimPopupBase.h"

namespace Brackle::Quillory::Main {

class NewVersionPU : public AnimPopupBase {
public:
    static constexpr const char* TITLE = "New Version";
    static constexpr const char* CONTENT = "New version has come! Please go app store to update the game.";

    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtTitleNewVersion, txtContent;
    std::string linkGame;

    void ShowContentDownload(bool isNewVersion);
    void NewVersion();
    void LinkGame();
};

}  // namespace Brackle::Quillory::Main
