#pragma once
// JSON documents from outside (remote values, the settings file) are bounded before they are
// parsed. The JSON parser itself copes with any nesting, but writing a deeply nested value back
// out recurses, so such documents are refused up front.
#include <cstddef>
#include <string_view>

namespace Brackle::Engine {

// A document of key/value pairs is small; anything bigger is not one of ours.
inline constexpr std::size_t MAX_JSON_DOCUMENT_BYTES = 1 << 20;
inline constexpr std::size_t MAX_REMOTE_JSON_DEPTH = 64;

// True when no array or object in `text` nests deeper than `maxDepth` (strings are skipped,
// so brackets inside them do not count). Does not check that the text is valid JSON.
bool JsonDepthWithin(std::string_view text, std::size_t maxDepth = MAX_REMOTE_JSON_DEPTH);

}  // namespace Brackle::Engine
