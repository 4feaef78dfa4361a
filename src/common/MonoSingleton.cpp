/*
 * Holds the parts of the singleton base that need no template: making a readable type name and
 * writing the log lines for duplicates, a missing instance and quitting. The template passes in
 * names, mostly ones cut down by ShortTypeName. The log functions only report, leaving any
 * destroying to the caller; FailMissing also throws.
 */
#include "common/MonoSingleton.h"

#include "platform/engine/Log.h"

namespace Brackle::Singleton::Detail {

std::string ShortTypeName(std::string_view signature) {
    std::size_t start = signature.find("T = ");
    // Without the marker the whole signature is returned, so a message still has some name in it.
    if (start == std::string_view::npos) return std::string(signature);
    start += 4;
    // The type ends at ';' when more template details follow, or else at the closing ']'.
    std::size_t end = signature.find_first_of(";]", start);
    std::string_view full = signature.substr(start, end == std::string_view::npos ? end : end - start);
    // Cut namespaces, but not inside template arguments.
    int depth = 0;
    // Index of the second colon of the last "::" outside angle brackets, so "A::Box<B::C>" is cut
    // to "Box<B::C>".
    std::size_t lastScope = std::string_view::npos;
    for (std::size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        else if (full[i] == '>') --depth;
        else if (depth == 0 && full[i] == ':' && full[i + 1] == ':') lastScope = i + 1;
    }
    if (lastScope != std::string_view::npos) full.remove_prefix(lastScope + 1);
    return std::string(full);
}

void LogMoreThanOne(const std::string& firstName, const std::string& secondName) {
    Brackle::Engine::Debug::LogError(
        "Something went really wrong - there should never be more than 1 singleton! Reopening the scene might "
        "fix it." +
        firstName + " | " + secondName);
}

void FailMissing(const std::string& typeName) {
    std::string message = "An instance of " + typeName + " is needed in the scene";
    Brackle::Engine::Debug::LogWarning(message);
    // The exception carries the same text as the warning, so a caller that catches it can still
    // tell which type was absent.
    throw std::runtime_error(message);
}

void LogDuplicateDestroyOld(const std::string& typeName) {
    Brackle::Engine::Debug::LogError("Duplicate and auto create " + typeName + " - destroy old");
}

void LogDuplicateDestroyNew(const std::string& typeName) {
    Brackle::Engine::Debug::LogError("Duplicate and not create " + typeName + " - destroy new");
}

void LogQuit() { Brackle::Engine::Debug::LogWarning("(Singleton) OnApplicationQuit"); }

}  // namespace Brackle::Singleton::Detail
