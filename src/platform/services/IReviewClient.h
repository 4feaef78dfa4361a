#pragma once
// The in-app review service: request a review flow, then launch it. The local client has no
// store to talk to: it opens the store page in the browser.
#include <functional>
#include <string>

namespace Brackle::Engine {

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

// The request always succeeds; the flow opens the store page (nothing for an empty address).
class LocalReviewClient final : public IReviewClient {
public:
    explicit LocalReviewClient(std::string storeUrl) : storeUrl(std::move(storeUrl)) {}
    void RequestReviewFlow(std::function<void(bool, const ReviewInfo&)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> done) override;

private:
    std::string storeUrl;
};

}  // namespace Brackle::Engine
