/*
 * Copies the SDK's ad description field by field and adds the fixed currency code itself, since
 * none is read from the SDK; the early return for null skips that step too.
 */
#include "ads/mediation/MaxAdInfoParser.h"

namespace Brackle::Ads::MaxMediation {

AdInfo MaxAdInfoParser::ParseToBaseAdInfo(const Brackle::Engine::SdkAdInfo* info) {
    if (!info) return {};
    AdInfo out;
    out.adUnitId = info->adUnitIdentifier;
    out.adPlacement = info->placement;
    out.adType = info->adFormat;
    out.adNetwork = info->networkName;
    out.revenue = info->revenue;
    out.currencyCode = std::string(MAX_REVENUE_CURRENCY_CODE);
    return out;
}

}  // namespace Brackle::Ads::MaxMediation
