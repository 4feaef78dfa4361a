#pragma once
// The classes our record files may hold, with their members' names and kinds. Reading binds
// a value tree to it (known library, class, and kinds of the known members; a missing member
// keeps its default, a member this build does not know, such as a later release's, is left
// out, anything else fails); the records tool turns JSON into value trees with it.
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/nrbf/NrbfValue.h"

namespace Brackle::Quillory::Main {

enum class FieldKind { Bool, Byte, Int32, Int64, Single, Int32Array, Record, RecordArray };

struct FieldSchema {
    std::string_view name;
    FieldKind kind;
    std::string_view className;  // Record and RecordArray: the (element) class
};

struct ClassSchema {
    std::string_view name;
    bool isValueType;
    std::vector<FieldSchema> fields;
};

namespace RecordSchema {

// nullptr for a class that is not ours.
const ClassSchema* Find(std::string_view className);
const ClassSchema& Get(std::string_view className);

// The member type the formatter declares for a field.
Nrbf::MemberType MemberTypeOf(const FieldSchema& field);

// Fails with NrbfError unless `root` is a record of class `className` whose every known
// member is of its kind, recursively. Members the schema does not know stay in the tree and
// are ignored by the typed records; their paths ("holderArr.gems", printable) are appended
// to `unknown` when it is given.
void Validate(const Nrbf::Value& root, std::string_view className, std::vector<std::string>* unknown = nullptr);

// Reads and validates; the root's class must be `className`.
Nrbf::Value ReadRecord(std::span<const std::uint8_t> bytes, std::string_view className,
                       std::vector<std::string>* unknown = nullptr);

// JSON that mirrors a (validated) tree: members by name in order, nested records as
// objects, arrays as arrays, null as null; names and strings as Engine::PrintableText.
nlohmann::ordered_json ToJson(const Nrbf::Value& value);
// The reverse, checked against the schema; members absent from the JSON are absent from the
// tree (they keep their defaults when bound). Throws NrbfError on anything malformed.
Nrbf::Value FromJson(const nlohmann::ordered_json& json, std::string_view className);

}  // namespace RecordSchema

// Typed access to the members of a validated record: a member the record lacks gives the
// default; a null array gives an empty one.
namespace RecordField {
bool Bool(const Nrbf::Value& rec, std::string_view name, bool def);
std::uint8_t Byte(const Nrbf::Value& rec, std::string_view name, std::uint8_t def);
std::int32_t Int32(const Nrbf::Value& rec, std::string_view name, std::int32_t def);
std::int64_t Int64(const Nrbf::Value& rec, std::string_view name, std::int64_t def);
float Single(const Nrbf::Value& rec, std::string_view name, float def);
std::vector<std::int32_t> Int32Array(const Nrbf::Value& rec, std::string_view name, const std::vector<std::int32_t>& def);
// The member's value, or nullptr when absent (a null member is returned as a null value).
const Nrbf::Value* Get(const Nrbf::Value& rec, std::string_view name);
}  // namespace RecordField

// Building the tree of a record in the formatter's member order.
class RecordBuilder {
public:
    explicit RecordBuilder(std::string_view className);
    RecordBuilder& Bool(bool v);
    RecordBuilder& Byte(std::uint8_t v);
    RecordBuilder& Int32(std::int32_t v);
    RecordBuilder& Int64(std::int64_t v);
    RecordBuilder& Single(float v);
    RecordBuilder& Int32Array(const std::vector<std::int32_t>& v);
    // A nested record, record array, or null.
    RecordBuilder& Node(Nrbf::Value v);
    Nrbf::Value Build();

private:
    const FieldSchema& Next(FieldKind expected);
    const ClassSchema& schema;
    Nrbf::Value value;
    std::size_t index = 0;
};

// An array of records of `elementClass`, to fill with Push.
Nrbf::Value RecordArray(std::string_view elementClass);

}  // namespace Brackle::Quillory::Main
