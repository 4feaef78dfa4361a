/*
 * Fills in the update notice only when a newer version is reported, and sends both button handlers
 * to the same linkGame address.
 */
#include "ui/popups/NewVersionPU.h"

#include "ui/popups/WebLinks.h"

namespace Brackle::Quillory::Main {

void NewVersionPU::ShowContentDownload(bool isNewVersion) {
    if (!isNewVersion) return;
    if (txtTitleNewVersion) txtTitleNewVersion->SetText(TITLE);
    if (txtContent) txtContent->SetText(CONTENT);
}

void NewVersionPU::NewVersion() { WebLinks::Open(linkGame); }

void NewVersionPU::LinkGame() { WebLinks::Open(linkGame); }

}  // namespace Brackle::Quillory::Main
