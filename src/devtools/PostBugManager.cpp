/*
 * Runs the bug-report form. Start wires the buttons, prepares the row pool and calls SetData,
 * which lays out one row per category. Sharing runs onBeforeShare first, then records the checked
 * labels and hides the form; cancel and close only hide it, so what was entered stays.
 */
#include "devtools/PostBugManager.h"

#include <string>

#include "platform/engine/GameObject.h"

namespace Brackle::Quillory::Main::Varnholt {

BugItemView* BugItemView::SetData(const std::string& label) {
    if (auto* t = txtLabel.Get()) t->SetText(label);
    return this;
}

void PostBugManager::Start() {
    if (auto* b = btnCanCel.Get()) cancelWire = b->onClick.Connect([this] { ButtonCancel(); });
    if (auto* b = btnClose.Get()) closeWire = b->onClick.Connect([this] { ButtonCancel(); });
    if (auto* b = btnShareBug.Get()) shareWire = b->onClick.Connect([this] {
        // Must run before BtnShareBug, which can uncheck the rows and clear the texts that the
        // hook reads.
        if (onBeforeShare) onBeforeShare();
        BtnShareBug();
    });
    // The pool needs its template before SetData spawns from it.
    if (auto* t = rowTemplate.Get()) pool.Init(t, 0, rowParent.Get());
    SetData();
}

void PostBugManager::SetData() {
    for (BugItemView* row : listBugItemViews)
        if (row) row->gameObject()->SetActive(false);  // back to the pool
    listBugItemViews.clear();
    for (const std::string& label : typeBug) {
        BugItemView* row = pool.Spawn(rowParent.Get());
        if (!row) continue;
        // A row that comes back from the pool may still be checked from its last use.
        if (auto* t = row->toggle.Get()) t->SetIsOn(false);
        // Addressable by position (the simulator clicks "Rows/Row3/Toggle").
        row->gameObject()->name = "Row" + std::to_string(listBugItemViews.size());
        // The size before the push is the row's index: the third row gets y = -192 at a height of
        // 96.
        row->transform()->anchoredPosition = {0, -rowHeight * static_cast<float>(listBugItemViews.size())};
        listBugItemViews.push_back(row->SetData(label));
    }
}

std::vector<std::string> PostBugManager::CheckedLabels() const {
    std::vector<std::string> out;
    for (const BugItemView* row : listBugItemViews)
        if (row && row->IsChecked()) out.push_back(row->Label());
    return out;
}

void PostBugManager::BtnShareBug() {
    listForederBug = CheckedLabels();
    // With nothing checked, the title and the description are kept.
    if (!listForederBug.empty()) {
        for (BugItemView* row : listBugItemViews)
            if (row && row->toggle) row->toggle->SetIsOn(false);
        if (auto* f = titleInputfield.Get()) f->SetText("");
        if (auto* f = desscripInputfield.Get()) f->SetText("");
    }
    Hide();
}

void PostBugManager::ButtonCancel() { Hide(); }
void PostBugManager::ChangeValueToggleTestUI() { Hide(); }

void PostBugManager::Hide() {
    if (gameObject()) gameObject()->SetActive(false);
}

}  // namespace Brackle::Quillory::Main::Varnholt
