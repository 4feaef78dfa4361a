#include "devtools/DevWidgets.h"

namespace Brackle::Quillory::Main {

void Toggle::SetIsOn(bool value) {
    if (Brackle::Engine::GameObject* mark = checkmark.Get()) mark->SetActive(value);
    if (value == isOn) return;
    isOn = value;
    onValueChanged.Invoke(isOn);
}

void TextField::SetText(std::string text) {
    value = std::move(text);
    if (auto* t = label.Get()) t->SetText(value.empty() ? placeholder : value);
}

}  // namespace Brackle::Quillory::Main
