#pragma once
// The developer tools' objects: a root canvas drawn above the game with the admin panel (hidden
// until F12), its tabs (state, bug report, log) and the bug-report form.
#include "devtools/AdminTool.h"

namespace Brackle::Engine {
class Scene;
}

namespace Brackle::Quillory::Main {

// Builds the tools as a root of `scene` that outlives scene switches.
AdminTool* BuildDevTools(Brackle::Engine::Scene& scene, AdminTool::Services services);

}  // namespace Brackle::Quillory::Main
