#pragma once
// Where the rating popup gets its review client: the local one on the store page unless the app
// or a test replaces it.
#include <functional>
#include <memory>

#include "platform/services/IReviewClient.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::IReviewClient;
using Brackle::Engine::ReviewInfo;

using ReviewClientFactory = std::function<std::unique_ptr<IReviewClient>()>;
void SetReviewClientFactory(ReviewClientFactory factory);
std::unique_ptr<IReviewClient> CreateReviewClient();

}  // namespace Brackle::Quillory::Main
