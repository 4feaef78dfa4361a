#pragma once
// Starts the ads: the SDK through the factory, then the device checker, then the first load
// of every controller through the request queue. The queue issues nothing before this ends.
#include <memory>
#include <vector>

#include "ads/framework/AdChecker.h"
#include "ads/framework/AdFactoryBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"

namespace Brackle::Ads {

class AdControllerBase;
class AdRequestController;

class AdInitiator : public Brackle::Engine::Component {
public:
    void SetAutoInit(bool on) { _isAutoInit = on; }
    void SetAdFactory(std::shared_ptr<AdFactoryBase> factory) { _adFactory = std::move(factory); }
    void SetAdChecker(std::shared_ptr<AdCheckerBase> checker) { _adChecker = std::move(checker); }
    void SetAdRequestController(AdRequestController* requests);
    void SetAdControllers(std::vector<AdControllerBase*> controllers);

    bool IsInitCompleted() const { return _isInitCompleted; }
    // The start, once per run (a later call does nothing); a failure in any step ends it and
    // IsInitCompleted stays false.
    Brackle::Engine::Task InitSDK();
    // InitSDK as a coroutine of this component, not waited for.
    void BeginInitSDK() { StartCoroutine(InitSDK()); }

    void Start() override;

private:
    bool _isAutoInit = true;
    std::shared_ptr<AdFactoryBase> _adFactory;
    std::shared_ptr<AdCheckerBase> _adChecker;
    Brackle::Engine::ObjectRef<AdRequestController> _adRequestController;
    std::vector<Brackle::Engine::ObjectRef<AdControllerBase>> _adControllers;
    bool _isInitStarted = false;
    bool _isInitCompleted = false;
};

}  // namespace Brackle::Ads
