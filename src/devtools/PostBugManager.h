#pragma once
// The bug-report form: one row with an on/off toggle per bug category, a title and a
// description. Sharing records the checked categories (listForederBug) and hides the form.
#include <functional>
#include <string>
#include <vector>

#include "common/PoolElem.h"
#include "common/SpawnPoolCustom.h"
#include "devtools/DevWidgets.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Brackle::Quillory::Main::Varnholt {

class BugItemView : public PoolElem {
public:
    Brackle::Engine::ObjectRef<Toggle> toggle;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtLabel;

    BugItemView* SetData(const std::string& label);
    // Back to the pool only when the row itself is put away: hiding the form keeps its rows.
    void OnDisable() override {
        if (!gameObject() || !gameObject()->activeSelf()) PoolElem::OnDisable();
    }
    bool IsChecked() const { return toggle && toggle->IsOn(); }
    std::string Label() const { return txtLabel ? txtLabel->text : std::string(); }
    void OnCloned(const Brackle::Engine::CloneMap& map) override {
        toggle = map.Remap(toggle);
        txtLabel = map.Remap(txtLabel);
    }
};

class PostBugManager : public Brackle::Engine::Component {
public:
    PostBugManager() = default;
    PostBugManager(const PostBugManager&) = delete;
    PostBugManager& operator=(const PostBugManager&) = delete;

    Brackle::Engine::ObjectRef<TextField> titleInputfield;
    Brackle::Engine::ObjectRef<TextField> desscripInputfield;
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> btnCanCel;
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> btnShareBug;
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> btnClose;
    // The row template the pool copies and the object the rows go under.
    Brackle::Engine::ObjectRef<BugItemView> rowTemplate;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> rowParent;
    float rowHeight = 96;  // rows stack downwards from the parent's top, this far apart
    SpawnPoolCustom<BugItemView> pool;
    std::vector<BugItemView*> listBugItemViews;
    std::vector<std::string> typeBug{"BUG LOCALIZE", "BUG EFFECT", "RECONNECT", "FIND MATCH",
                                     "BUG UI",       "PARTY",      "PLAY AGAIN", "INGAME"};
    std::vector<std::string> listForederBug;

    // Runs before the share: the tools write their report from what the form holds then.
    std::function<void()> onBeforeShare;

    void Start() override;
    void SetData();
    void ButtonCancel();
    void BtnShareBug();
    void ChangeValueToggleTestUI();

    // What the form holds now: the checked labels in row order, the title and the description.
    std::vector<std::string> CheckedLabels() const;
    std::string Title() const { return titleInputfield ? titleInputfield->text() : std::string(); }
    std::string Description() const { return desscripInputfield ? desscripInputfield->text() : std::string(); }

private:
    void Hide();
    Brackle::Engine::ScopedConnection cancelWire, shareWire, closeWire;
};

}  // namespace Brackle::Quillory::Main::Varnholt
