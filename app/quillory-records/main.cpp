// quillory-records: shows and writes the game's record files, for people who look after
// players' files.
//   quillory-records dump FILE
//   quillory-records write profile|savegame|notifications JSON OUT
// The JSON mirrors the record: members by name, nested records as objects, arrays as arrays,
// null as null. Malformed input gets a message and exit status 1; bad usage exit status 2.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/LocalNotificationModel.h"
#include "data/RecordSchema.h"
#include "data/SaveGameModel.h"
#include "data/UserDataModel.h"
#include "data/nrbf/NrbfReader.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace {

using namespace Brackle::Quillory::Main;

// Converts between a record file and JSON text, one command per run. main picks Dump or Write by
// the first word and the number of arguments. Dump decodes the bytes into a value tree, matches
// the root's class against the three known ones, validates it and prints it; Write goes the other
// way, from parsed JSON through a typed model to bytes. The helpers stop by throwing, and main
// turns what it catches into one line on standard error.
constexpr const char* USAGE =
    "usage: quillory-records dump FILE\n"
    "       quillory-records write profile|savegame|notifications JSON OUT\n"
    "  dump   prints a record file (profile, saved game or reminder statistics) as JSON\n"
    "  write  writes a record file from JSON of the same form (JSON may be - for standard input)\n";

// Not derived from std::exception, so main needs a catch of its own for it. The message carries no
// program name, since Complain puts that in front.
struct Failure {
    std::string message;
};

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{"cannot open " + path};
    // The empty braces are a default iterator, which marks the end of the stream, so an empty file
    // yields an empty vector rather than a Failure.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) throw Failure{"cannot read " + path};
    return bytes;
}

// Messages may quote names read from the file.
void Complain(std::string_view message) {
    std::cerr << "quillory-records: " << Brackle::Engine::PrintableText(message) << "\n";
}

int Dump(const std::string& path) {
    const auto bytes = ReadFile(path);
    const Nrbf::Value root = Nrbf::Read(bytes);
    if (root.GetKind() != Nrbf::Value::Kind::Object) throw Failure{path + ": the root object is not a record"};
    for (const char* cls : {UserDataModel::CLASS_NAME, SaveGameModel::CLASS_NAME, LocalNotificationModel::CLASS_NAME}) {
        if (root.ClassName() != cls) continue;
        // Runs before anything is printed, so a record it refuses by throwing leaves standard
        // output empty.
        RecordSchema::Validate(root, cls);
        // The -1 keeps the JSON on one line. With replace, bytes that are not valid UTF-8 come out
        // as U+FFFD instead of making dump throw, so such bytes do not survive a dump followed by
        // a write.
        std::cout << RecordSchema::ToJson(root).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return 0;
    }
    throw Failure{path + ": class \"" + root.ClassName() + "\" is not one of the game's records"};
}

// B must offer a static CLASS_NAME and FromValue, and EncodeRecord must accept it; a new record
// kind needs these and a branch in Write.
template <class B>
std::vector<std::uint8_t> Encode(const nlohmann::ordered_json& json) {
    // Through the typed record, so members the JSON leaves out get their defaults.
    return EncodeRecord(B::FromValue(RecordSchema::FromJson(json, B::CLASS_NAME)));
}

// The output is touched last, so a failure while reading, parsing or encoding leaves an existing
// file at out as it was.
int Write(const std::string& kind, const std::string& jsonPath, const std::string& out) {
    std::string text;
    if (jsonPath == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        const auto bytes = ReadFile(jsonPath);
        text.assign(bytes.begin(), bytes.end());
    }
    nlohmann::ordered_json json;
    // Caught here only to add the path; main would otherwise print the parser's text without
    // saying which input it concerns. Errors thrown later, in Encode, pass straight to main.
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw Failure{jsonPath + ": not valid JSON: " + e.what()};
    }
    std::vector<std::uint8_t> bytes;
    if (kind == "profile") bytes = Encode<UserDataModel>(json);
    else if (kind == "savegame") bytes = Encode<SaveGameModel>(json);
    else if (kind == "notifications") bytes = Encode<LocalNotificationModel>(json);
    else throw Failure{"unknown record kind \"" + kind + "\" (profile, savegame or notifications)"};
    if (!Brackle::Engine::AtomicWriteFile(out, bytes)) throw Failure{"cannot write " + out};
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // Word and count must both match: "dump a b" has three arguments, fits no command and ends
        // at the usage text with status 2.
        if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
        if (args.size() == 4 && args[0] == "write") return Write(args[1], args[2], args[3]);
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << USAGE;
            return 0;
        }
        std::cerr << USAGE;
        return 2;
    } catch (const Failure& f) {
        Complain(f.message);
    } catch (const Nrbf::NrbfError& e) {
        Complain(e.what());
    } catch (const std::exception& e) {
        Complain(e.what());
    }
    // Reached only after one of the catches, as each path through the try block returns.
    return 1;
}
