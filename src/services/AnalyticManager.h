#pragma once
// Analytics as the game calls it. Until the analytics service is built every call is accepted
// and goes nowhere ("analytics off").
#include <string>

#include "common/MonoSingleton.h"
#include "platform/services/IAnalyticsSink.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::IAnalyticsSink;
using Brackle::Engine::NullAnalyticsSink;

class AnalyticManager : public Brackle::Singleton::MonoSingleton<AnalyticManager>, public IAnalyticsSink {
public:
    void LogMatchStart(int matchCount) {}
    void LogMatchEnd(int matchCount) {}
    void LogMatchEnd_N(int matchCount) {}
    void LogTutorial(int step) {}
    void LogTutorialPerSecs() {}
    void LogOpenGame() {}
    void LogOutOfRotateClick() {}
    void LogString(const std::string& name, const std::string& value) {}
    void LogEventFirebase(const std::string& name) {}
};

// Attribution; off until the attribution service is built.
class AdjustAnalytics : public Brackle::Singleton::MonoSingleton<AdjustAnalytics> {
public:
    void AdjustTrackMatchEnd(int matchCount) {}
};

}  // namespace Brackle::Quillory::Main
