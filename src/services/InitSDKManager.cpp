#include "services/InitSDKManager.h"

#include "ads/framework/AdInitiator.h"
#include "data/remote/RemoteConfigManager.h"

namespace Brackle::Quillory::Main {

void InitSDKManager::Start() { InitFirebase(); }

void InitSDKManager::InitFirebase() { RemoteConfigManager::Instance().InitFirebase(); }

void InitSDKManager::SetAdInitiator(Brackle::Ads::AdInitiator* initiator) { _adInitiator = initiator; }

void InitSDKManager::InitAdSDK() {
    if (Brackle::Ads::AdInitiator* initiator = _adInitiator.Get()) initiator->BeginInitSDK();
}

}  // namespace Brackle::Quillory::Main
