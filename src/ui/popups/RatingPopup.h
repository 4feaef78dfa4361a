#pragma once
// The rating prompt: rate now (store page) or through the in-app review flow.
#include <memory>

#include "ui/popups/AnimPopupBase.h"
#include "ui/popups/ReviewClient.h"

namespace Brackle::Quillory::Main {

class RatingPopup : public AnimPopupBase {
public:
    RatingPopup() = default;
    RatingPopup(const RatingPopup& o) : AnimPopupBase(o) {}

    std::unique_ptr<IReviewClient> reviewManager;

    void Rating();
    void RequestReview();
};

}  // namespace Brackle::Quillory::Main
