/*
 * Reports success for both review steps before the call returns, whether or not a store page was
 * opened, and skips an empty callback.
 */
#include "platform/services/IReviewClient.h"

#include "platform/engine/Device.h"

namespace Brackle::Engine {

void LocalReviewClient::RequestReviewFlow(std::function<void(bool, const ReviewInfo&)> done) {
    if (done) done(true, ReviewInfo{"local"});
}

void LocalReviewClient::LaunchReviewFlow(const ReviewInfo&, std::function<void(bool)> done) {
    if (!storeUrl.empty()) Application::OpenURL(storeUrl);
    if (done) done(true);
}

}  // namespace Brackle::Engine
