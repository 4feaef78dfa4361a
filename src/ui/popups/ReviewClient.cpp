// The local review client: the request always succeeds; the flow opens the store page.
#include "ui/popups/ReviewClient.h"

#include "ui/popups/WebLinks.h"

namespace Brackle::Quillory::Main {

namespace {
ReviewClientFactory& Factory() {
    static ReviewClientFactory f;
    return f;
}
}  // namespace

void LocalReviewClient::RequestReviewFlow(std::function<void(bool, const ReviewInfo&)> done) {
    if (done) done(true, ReviewInfo{"local"});
}

void LocalReviewClient::LaunchReviewFlow(const ReviewInfo&, std::function<void(bool)> done) {
    WebLinks::Open(storeUrl);
    if (done) done(true);
}

void SetReviewClientFactory(ReviewClientFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IReviewClient> CreateReviewClient() {
    if (Factory()) return Factory()();
    return std::make_unique<LocalReviewClient>(WebLinks::Get().storePage);
}

}  // namespace Brackle::Quillory::Main
