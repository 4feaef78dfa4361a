#pragma once
// A tuning to try: a name and a file of remote values, read with the game's own remote-value
// reader. The game keeps its built-in value for a key it cannot use; the lab refuses the whole
// file instead, naming the key and why, since a run on a half-read tuning answers the wrong
// question. Keys the game does not know (a typing slip) are refused the same way.
#include <optional>
#include <string>
#include <string_view>

#include "data/remote/RemoteValues.h"

namespace Brackle::Quillory::Lab {

struct Variant {
    std::string name;
    std::string path;
    std::string text;  // the file as read
    Main::RemoteValues values;
};

// Letters, digits, '_' and '-', at most 32: the name stands in file names and plot keys.
bool IsVariantName(std::string_view name);

// Reads "NAME=FILE". On failure returns nullopt and sets `error` to one clear sentence.
std::optional<Variant> LoadVariant(std::string_view arg, std::string& error);
// The remote values of a document's text (the file's name only for the message).
std::optional<Main::RemoteValues> ReadVariantText(std::string_view text, std::string_view path, std::string& error);

}  // namespace Brackle::Quillory::Lab
