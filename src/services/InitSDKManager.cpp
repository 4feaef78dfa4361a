#include "services/InitSDKManager.h"

#include "data/remote/RemoteConfigManager.h"

namespace Brackle::Quillory::Main {

void InitSDKManager::Start() { InitFirebase(); }

void InitSDKManager::InitFirebase() { RemoteConfigManager::Instance().InitFirebase(); }

}  // namespace Brackle::Quillory::Main
