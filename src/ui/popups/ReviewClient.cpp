/*
 * Keeps one replaceable factory for the whole process and reads it on each creation, so setting an
 * empty function brings back the local client.
 */
#include "ui/popups/ReviewClient.h"

#include "ui/popups/WebLinks.h"

namespace Brackle::Quillory::Main {

namespace {
ReviewClientFactory& Factory() {
    static ReviewClientFactory f;
    return f;
}
}  // namespace

void SetReviewClientFactory(ReviewClientFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IReviewClient> CreateReviewClient() {
    if (Factory()) return Factory()();
    return std::make_unique<Brackle::Engine::LocalReviewClient>(WebLinks::Get().storePage);
}

}  // namespace Brackle::Quillory::Main
