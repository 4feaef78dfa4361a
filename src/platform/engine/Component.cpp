/*
 * Connects a component to its owner and to the current Runtime, which runs its coroutines and
 * delayed calls. Starting work without a runtime throws, while stopping it does nothing. Calls
 * pass this along, so the runtime can tell whose work to cancel.
 */
#include "platform/engine/Component.h"

#include <stdexcept>
#include <typeinfo>

#include <cxxabi.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Task.h"

namespace Brackle::Engine {

namespace {
// name() returns a reference, so a component without an owner needs a string that outlives the
// call.
const std::string EMPTY_NAME;
}

Component::~Component() { GameObject::NoteTreeChange(); }

RectTransform* Component::transform() const { return owner ? owner->transform() : nullptr; }

const std::string& Component::name() const { return owner ? owner->name : EMPTY_NAME; }

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    GameObject::NoteTreeChange();
    // Before Awake the flag changes silently, as the runtime has not yet begun this component's
    // lifecycle.
    if (Runtime* rt = Runtime::Current(); rt && awoken) rt->OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return isEnabled && owner && owner->activeInHierarchy(); }

int Component::StartCoroutine(Task task) {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("StartCoroutine: no runtime");
    return rt->StartCoroutine(std::move(task), this);
}

void Component::StopCoroutine(int id) {
    if (Runtime* rt = Runtime::Current()) rt->StopCoroutine(id);
}

void Component::StopAllCoroutines() {
    if (Runtime* rt = Runtime::Current()) rt->StopCoroutines(this);
}

void Component::Invoke(std::function<void()> action, float seconds, bool unscaled) {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("Invoke: no runtime");
    rt->Invoke(std::move(action), seconds, unscaled, this);
}

void Component::CancelInvoke() {
    if (Runtime* rt = Runtime::Current()) rt->CancelInvokes(this);
}

std::unique_ptr<Component> Component::Clone() const {
    // The cloner knows the concrete type, which this base class cannot copy by itself.
    if (!cloner) throw std::logic_error("Instantiate: component " + TypeName() + " cannot be copied");
    return cloner(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc, so the text is copied first and then freed; freeing
    // null is harmless.
    std::free(demangled);
    return out;
}

}  // namespace Brackle::Engine
