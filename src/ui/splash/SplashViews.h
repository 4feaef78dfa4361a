#pragma once
// The splash screen's objects and the screen-fitting components of each scene.
#include "platform/engine/GameObject.h"

namespace Brackle::Engine {
class Canvas;
}

namespace Brackle::Quillory::Main {

class ShowSplash;

// "SplashCanvas" (a root canvas of the scene being built) with the background, the logo, the
// title "Quillory", the progress bar and the ShowSplash component, plus SetScreenLoadingPortrait
// on the canvas and GraphicSetting.
ShowSplash* BuildSplashScreen();

// Adds SetScreenUIPortrait (canvas match and drag threshold) to a game canvas.
void AddGameScreenFitting(Brackle::Engine::Canvas* canvas);

}  // namespace Brackle::Quillory::Main
