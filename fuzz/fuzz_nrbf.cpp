// Feeds arbitrary bytes to the record reader. Anything but a clean NrbfError is a finding; a
// record that reads must write back to bytes that read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "data/LocalNotificationModel.h"
#include "data/SaveGameModel.h"
#include "data/UserDataModel.h"
#include "data/nrbf/NrbfReader.h"

namespace {

using namespace Brackle::Quillory::Main;

template <class B>
void RoundTrip(const Nrbf::Value& root) {
    RecordSchema::Validate(root, B::CLASS_NAME);
    // Compared as bytes, so a stored NaN (a valid Single) counts as itself.
    const auto bytes = EncodeRecord(B::FromValue(root));
    if (EncodeRecord(DecodeRecord<B>(bytes)) != bytes) std::abort();
    (void)RecordSchema::ToJson(root).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Nrbf::Value root = Nrbf::Read(std::span<const std::uint8_t>(data, size));
        if (root.GetKind() != Nrbf::Value::Kind::Object) return 0;
        if (root.ClassName() == UserDataModel::CLASS_NAME) RoundTrip<UserDataModel>(root);
        else if (root.ClassName() == SaveGameModel::CLASS_NAME) RoundTrip<SaveGameModel>(root);
        else if (root.ClassName() == LocalNotificationModel::CLASS_NAME) RoundTrip<LocalNotificationModel>(root);
    } catch (const Nrbf::NrbfError&) {
    }
    return 0;
}
