#pragma once
// The in-app review service as the rating popup uses it: request a review flow, then launch
// it. The local client has no store to talk to: it opens the store page in the browser.
#include <functional>
#include <memory>
#include <string>

namespace Brackle::Quillory::Main {

struct ReviewInfo {
    std::string token;
};

class IReviewClient {
public:
    virtual ~IReviewClient() = default;
    // done(ok, info) once the request has ended (possibly later, on the main loop).
    virtual void RequestReviewFlow(std::function<void(bool ok, const ReviewInfo& info)> done) = 0;
    // done(ok) once the flow has ended.
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool ok)> done) = 0;
};

class LocalReviewClient final : public IReviewClient {
public:
    explicit LocalReviewClient(std::string storeUrl) : storeUrl(std::move(storeUrl)) {}
    void RequestReviewFlow(std::function<void(bool, const ReviewInfo&)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> done) override;

private:
    std::string storeUrl;
};

// Makes the review client; the app or a test may replace it.
using ReviewClientFactory = std::function<std::unique_ptr<IReviewClient>()>;
void SetReviewClientFactory(ReviewClientFactory factory);
std::unique_ptr<IReviewClient> CreateReviewClient();

}  // namespace Brackle::Quillory::Main
