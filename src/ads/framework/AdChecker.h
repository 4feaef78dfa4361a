#pragma once
// Which ad kinds this device may load. A checker holds four flag sets and picks one, once, by
// the device's memory and API level; a missing checker lets every kind load.
#include <exception>
#include <string>
#include <type_traits>

#include "ads/framework/AdDevice.h"
#include "ads/framework/AdLog.h"

namespace Brackle::Ads {

class ICommonAdAvailbleFlags {
public:
    virtual ~ICommonAdAvailbleFlags() = default;
    virtual bool IsCanLoadCommonForceAd() const = 0;
    virtual bool IsCanLoadCommonRewardAd() const = 0;
    virtual bool IsCanLoadCommonBannerAd() const = 0;
};

class AdCheckerBase {
public:
    virtual ~AdCheckerBase() = default;
    virtual void InitChecker() = 0;
    virtual bool IsCanLoadCommonForceAd() { return true; }
    virtual bool IsCanLoadCommonRewardAd() { return true; }
    virtual bool IsCanLoadCommonBannerAd() { return true; }
};

// The memory limits of the sets: the names speak of 1.5 GB, the device classes are wider.
inline constexpr int AD_LOW_MEMORY_MB = 3072;
inline constexpr int AD_MID_MEMORY_MB = 4096;

// TAdFlags answers the three IsCanLoad… questions; a value type, or a pointer (an unset
// pointer answers as the base does).
template <class TAdFlags>
class CommonAdCheckerBase : public AdCheckerBase {
public:
    void InitChecker() override {
        try {
            SetupConfig();
            _chosenConfig = _flagsDefault;
            const int memory = AdDevice::Get().SystemMemoryMB();
            if (memory <= AD_LOW_MEMORY_MB) {
                _chosenConfig = _flagsForRamBelow1_5GB;
                return;
            }
            if (AndroidSDKChecker::IsBelowAndroid6()) {
                _chosenConfig = _flagsForAndroidBelow6;
                return;
            }
            if (memory <= AD_MID_MEMORY_MB && AndroidSDKChecker::IsBelowAndroid10())
                _chosenConfig = _flagsForRamBelow1_5GBAndroidBelow10;
        } catch (const std::exception& e) {
            AdLog::WriteFailure(std::string("device check ended early, keeping the set chosen so far: ") + e.what());
        }
    }
    bool IsCanLoadCommonForceAd() override {
        if constexpr (std::is_pointer_v<TAdFlags>)
            return _chosenConfig ? _chosenConfig->IsCanLoadCommonForceAd() : AdCheckerBase::IsCanLoadCommonForceAd();
        else return _chosenConfig.IsCanLoadCommonForceAd();
    }
    bool IsCanLoadCommonRewardAd() override {
        if constexpr (std::is_pointer_v<TAdFlags>)
            return _chosenConfig ? _chosenConfig->IsCanLoadCommonRewardAd() : AdCheckerBase::IsCanLoadCommonRewardAd();
        else return _chosenConfig.IsCanLoadCommonRewardAd();
    }
    bool IsCanLoadCommonBannerAd() override {
        if constexpr (std::is_pointer_v<TAdFlags>)
            return _chosenConfig ? _chosenConfig->IsCanLoadCommonBannerAd() : AdCheckerBase::IsCanLoadCommonBannerAd();
        else return _chosenConfig.IsCanLoadCommonBannerAd();
    }
    // Fills the four sets.
    virtual void SetupConfig() = 0;

    const TAdFlags& ChosenConfig() const { return _chosenConfig; }

protected:
    TAdFlags _flagsForRamBelow1_5GB{};
    TAdFlags _flagsForAndroidBelow6{};
    TAdFlags _flagsForRamBelow1_5GBAndroidBelow10{};
    TAdFlags _flagsDefault{};
    TAdFlags _chosenConfig{};
};

}  // namespace Brackle::Ads
