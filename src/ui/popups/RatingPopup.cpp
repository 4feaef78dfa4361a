// Rating: straight to the store page, or through the in-app review flow.
#include "ui/popups/RatingPopup.h"

#include "ui/popups/WebLinks.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void RatingPopup::Rating() {
    Host().Rated();
    onCloseEvent.Add([] { WebLinks::Open(WebLinks::Get().storePage); });
    ClosePopup();
}

void RatingPopup::RequestReview() {
    reviewManager = CreateReviewClient();
    ObjectRef<RatingPopup> self(this);
    // The review may end after the popup has gone; its answer still counts.
    reviewManager->RequestReviewFlow([self, host = SharedHost()](bool ok, const ReviewInfo& info) {
        RatingPopup* p = self.Get();
        if (!ok || !p || !p->reviewManager) return;
        // Leaving the app for the review must not count as a long pause.
        host->SetShowAdOnPause(false);
        p->reviewManager->LaunchReviewFlow(info, [self, host](bool launched) {
            if (launched) host->Rated();
            if (RatingPopup* q = self.Get()) q->ClosePopup();
        });
    });
}

}  // namespace Brackle::Quillory::Main
