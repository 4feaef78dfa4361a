// Rating: straight to the store page, or through the in-app review flow.
#include "ui/popups/RatingPopup.h"

#include "ui/popups/PopupDeps.h"
#include "ui/popups/WebLinks.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void RatingPopup::Rating() {
    PopupDeps::Rated();
    onCloseEvent.Add([] { WebLinks::Open(WebLinks::Get().storePage); });
    ClosePopup();
}

void RatingPopup::RequestReview() {
    reviewManager = CreateReviewClient();
    ObjectRef<RatingPopup> self(this);
    reviewManager->RequestReviewFlow([self](bool ok, const ReviewInfo& info) {
        RatingPopup* p = self.Get();
        if (!ok || !p || !p->reviewManager) return;
        // Leaving the app for the review must not count as a long pause.
        PopupDeps::SetShowAdOnPause(false);
        p->reviewManager->LaunchReviewFlow(info, [self](bool launched) {
            if (launched) PopupDeps::Rated();
            if (RatingPopup* q = self.Get()) q->ClosePopup();
        });
    });
}

}  // namespace Brackle::Quillory::Main
