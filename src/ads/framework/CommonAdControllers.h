/*
 * The Generic templates turn controller commands into calls on a model they own, and the classes
 * after them obtain that model from the factory and wire its callbacks. The create method has to
 * run first: until then the model pointer is null, commands do nothing and IsLoadedAd is false.
 * Events travel the other way, from the model through the callbacks into the controller base.
 */
#pragma once
// The controllers bound to a factory and a model type, and their closures over the factory
// base and the model bases, which consult an optional device checker. A controller whose
// factory made no model (no ad unit configured for its kind) does nothing.
#include <memory>
#include <utility>

#include "ads/framework/AdChecker.h"
#include "ads/framework/AdControllers.h"
#include "ads/framework/AdFactoryBase.h"

namespace Brackle::Ads {

namespace Generic {

// Leaves CreateBannerAdModelBase and IsDeviceCanLoadAd to the derived class. The model type is a
// parameter so that Model() can return the concrete type without a cast.
template <class TAdFactory, class TBannerAdModel>
class CommonBannerAdController : public BannerAdControllerBase {
public:
    explicit CommonBannerAdController(std::shared_ptr<TAdFactory> factory) : _adFactoryBase(std::move(factory)) {}
    void ShowBanner() override {
        // Relies on the model's HandleAdShow and HandleAdHide to keep IsShow right; a banner
        // already up is not shown a second time.
        if (_bannerModel && _bannerModel->IsLoaded() && !_bannerModel->IsShow()) _bannerModel->Show();
    }
    void DestroyBanner() override {
        // Unlike show and hide, this asks for no state, so a banner can be destroyed while hidden
        // or still loading.
        if (_bannerModel) _bannerModel->Destroy();
    }
    void HideBanner() override {
        if (_bannerModel && _bannerModel->IsShow()) _bannerModel->Hide();
    }
    bool IsLoadedAd() override { return _bannerModel && _bannerModel->IsLoaded(); }
    void Request() override {
        if (_bannerModel) _bannerModel->Request();
    }
    // A borrowed pointer, null before creation and dangling once the model is replaced or the
    // controller is destroyed.
    const TBannerAdModel* Model() const { return _bannerModel.get(); }

protected:
    // Shared because one factory can serve the controllers of several ad kinds, while each model
    // below has a single owner.
    std::shared_ptr<TAdFactory> _adFactoryBase;
    std::unique_ptr<TBannerAdModel> _bannerModel;
};

template <class TAdFactory, class TInterstitialAdModel>
class CommonInterstitialAdController : public InterstitialAdControllerBase {
public:
    explicit CommonInterstitialAdController(std::shared_ptr<TAdFactory> factory) : _adFactoryBase(std::move(factory)) {}
    void Request() override {
        if (_interstitialModel) _interstitialModel->Request();
    }
    // Asks the adapter each time through IsLoaded instead of reading the model's AdReady flag.
    bool IsLoadedAd() override { return _interstitialModel && _interstitialModel->IsLoaded(); }
    void ShowAd() override {
        // Does not check that an ad is loaded; a caller that needs to know asks IsLoadedAd first.
        if (_interstitialModel) _interstitialModel->Show();
    }
    const TInterstitialAdModel* Model() const { return _interstitialModel.get(); }

protected:
    std::shared_ptr<TAdFactory> _adFactoryBase;
    std::unique_ptr<TInterstitialAdModel> _interstitialModel;
};

template <class TAdFactory, class TRewardAdModel>
class CommonRewardAdController : public RewardedAdControllerBase {
public:
    explicit CommonRewardAdController(std::shared_ptr<TAdFactory> factory) : _adFactoryBase(std::move(factory)) {}
    // Reads the flag kept by the model's events: true from a successful load until the next start,
    // failure or close.
    bool IsLoadedAd() override { return _rewardedModel && _rewardedModel->IsRewardedVideoLoaded(); }
    void Request() override {
        if (_rewardedModel) _rewardedModel->Request();
    }
    void ShowAd() override {
        if (_rewardedModel) _rewardedModel->Show();
    }
    const TRewardAdModel* Model() const { return _rewardedModel.get(); }

protected:
    std::shared_ptr<TAdFactory> _adFactoryBase;
    std::unique_ptr<TRewardAdModel> _rewardedModel;
};

}  // namespace Generic

// Shares its name with the template in Generic, so the base has to be written with its namespace.
class CommonBannerAdController : public Generic::CommonBannerAdController<AdFactoryBase, BannerAdModelBase> {
public:
    CommonBannerAdController(std::shared_ptr<AdFactoryBase> factory, std::shared_ptr<AdCheckerBase> checker)
        : Generic::CommonBannerAdController<AdFactoryBase, BannerAdModelBase>(std::move(factory)),
          _adChecker(std::move(checker)) {}
    void CreateBannerAdModelBase() override {
        // The assignment deletes any earlier model, so pointers taken from Model() before a second
        // call become invalid. Without a factory the present model stays.
        if (_adFactoryBase) _bannerModel = _adFactoryBase->GetCommonBannerAd();
        SetCallbackToAdModel(_bannerModel.get());
    }
    // A missing checker means no restriction: the kind may then load on any device.
    bool IsDeviceCanLoadAd() override { return !_adChecker || _adChecker->IsCanLoadCommonBannerAd(); }

protected:
    std::shared_ptr<AdCheckerBase> _adChecker;
};

class CommonInterstitialAdController
    : public Generic::CommonInterstitialAdController<AdFactoryBase, InterstitialModelBase> {
public:
    CommonInterstitialAdController(std::shared_ptr<AdFactoryBase> factory, std::shared_ptr<AdCheckerBase> checker)
        : Generic::CommonInterstitialAdController<AdFactoryBase, InterstitialModelBase>(std::move(factory)),
          _adChecker(std::move(checker)) {}
    // Callbacks are wired right after creation, before any request can go to the new model. The
    // pointer passed is null when the factory makes none.
    void CreateInterstitialAdModelBase() override {
        if (_adFactoryBase) _interstitialModel = _adFactoryBase->GetCommonForceAd();
        SetCallbackToAdModel(_interstitialModel.get());
    }
    bool IsDeviceCanLoadAd() override { return !_adChecker || _adChecker->IsCanLoadCommonForceAd(); }

protected:
    std::shared_ptr<AdCheckerBase> _adChecker;
};

// Follows the same pattern as the other two kinds, with the rewarded model and the checker's
// rewarded rule.
class CommonRewardAdController : public Generic::CommonRewardAdController<AdFactoryBase, RewardedAdModelBase> {
public:
    CommonRewardAdController(std::shared_ptr<AdFactoryBase> factory, std::shared_ptr<AdCheckerBase> checker)
        : Generic::CommonRewardAdController<AdFactoryBase, RewardedAdModelBase>(std::move(factory)),
          _adChecker(std::move(checker)) {}
    void CreateRewardAdModelBase() override {
        // The base factory returns null here, so a factory that does not override
        // GetCommonRewardedAd leaves this controller without a model.
        if (_adFactoryBase) _rewardedModel = _adFactoryBase->GetCommonRewardedAd();
        SetCallbackToAdModel(_rewardedModel.get());
    }
    bool IsDeviceCanLoadAd() override { return !_adChecker || _adChecker->IsCanLoadCommonRewardAd(); }

protected:
    // Shared and possibly null; it is consulted on each IsDeviceCanLoadAd call, so a changed
    // answer takes effect at the next question.
    std::shared_ptr<AdCheckerBase> _adChecker;
};

}  // namespace Brackle::Ads
