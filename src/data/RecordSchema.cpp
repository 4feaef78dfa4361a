/*
 * Keeps one table of the stored record classes and checks or converts value trees against it.
 * Bytes are read into a tree and then validated from the root down, each nested record being
 * looked up in the table by class name. JSON goes through a similar walk that produces a tree, and
 * the builder makes one from typed values given in table order. Problems are thrown as NrbfError,
 * so a caller gets a whole tree or none. The typed getters compare no kinds themselves, so
 * validation has to come first.
 */
#include "data/RecordSchema.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "data/nrbf/NrbfReader.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main {

using Nrbf::BinaryType;
using Nrbf::MemberType;
using Nrbf::NrbfError;
using Nrbf::PrimitiveType;
using Nrbf::Value;

namespace {

// Field order matters here: RecordFromJson adds members in this order and RecordBuilder accepts
// them in no other. A class named by a Record or RecordArray field needs its own entry, or
// RecordSchema::Get throws when that field is reached.
const std::vector<ClassSchema>& Classes() {
    using K = FieldKind;
    // Built on the first call and const from then on, so the pointers and references that Find,
    // Get and FindField hand out stay valid. The names are views of string literals, which live as
    // long as the program.
    static const std::vector<ClassSchema> classes = {
        {"UserDataModel", false,
         {{"rotateItem", K::Int32, {}},        {"moveCountTotal", K::Int32, {}}, {"tutorialStep", K::Int32, {}},
          {"matchCount", K::Int32, {}},        {"isSfxOn", K::Bool, {}},         {"isRated", K::Bool, {}},
          {"gameoverCount", K::Int32, {}},     {"isVibrateOn", K::Bool, {}},     {"coin", K::Int32, {}},
          {"screenDPI", K::Single, {}},        {"memory", K::Int32, {}},         {"isNewMatch", K::Bool, {}},
          {"playTimeThisMatch", K::Int32, {}}, {"curStarBox", K::Int32, {}},     {"starCount", K::Int32, {}},
          {"tutorialRotate", K::Int32, {}},    {"prevScore", K::Int32, {}},      {"thisMatchRotateAmount", K::Int32, {}}}},
        {"SaveGameModel", false,
         {{"isSave", K::Bool, {}},
          {"holderArr", K::Record, "RowInt"},
          {"listGroup", K::Record, "GroupsSerialize"},
          {"freeRotate", K::Int32, {}},
          {"score", K::Int32, {}},
          {"streak", K::Int32, {}},
          {"matchCount", K::Int32, {}},
          {"moveCount", K::Int32, {}},
          {"rotateUsed", K::Int32, {}},
          {"tutMatch", K::Int32, {}},
          {"liftCount", K::Int32, {}}}},
        {"RowInt", false, {{"rows", K::RecordArray, "ColInt"}}},
        {"ColInt", false, {{"cols", K::Int32Array, {}}}},
        {"GroupsSerialize", false, {{"groupsInfo", K::RecordArray, "GroupSerialize"}}},
        {"GroupSerialize", true, {{"groupArr", K::Record, "RowInt"}, {"curRotate", K::Int32, {}}}},
        {"LocalNotificationModel", false,
         {{"lastTimeOff", K::Int64, {}},
          {"fiveMinuteNotifyInDay", K::Byte, {}},
          {"dayOnlineCount", K::Int32, {}},
          {"hourOffCount", K::Int32Array, {}}}},
    };
    return classes;
}

// Gives None for arrays and records, which have no single primitive type; their callers handle
// those kinds before coming here.
PrimitiveType PrimitiveOf(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return PrimitiveType::Boolean;
        case FieldKind::Byte: return PrimitiveType::Byte;
        case FieldKind::Int32: return PrimitiveType::Int32;
        case FieldKind::Int64: return PrimitiveType::Int64;
        case FieldKind::Single: return PrimitiveType::Single;
        default: return PrimitiveType::None;
    }
}

// The result points into the class table, not at the name passed in, so its name outlives the tree
// or JSON being examined.
const FieldSchema* FindField(const ClassSchema& cls, std::string_view name) {
    for (auto& f : cls.fields)
        if (f.name == name) return &f;
    return nullptr;
}

[[noreturn]] void Mismatch(const std::string& path, const char* expected) {
    throw NrbfError("member " + path + " is not " + expected);
}

// Members the schema does not know, by path; null when the caller does not ask.
using UnknownList = std::vector<std::string>*;

void ValidateRecord(const Value& v, const ClassSchema& cls, const std::string& path, int depth, UnknownList unknown);

// Checks one value against its schema field and descends into records. The primitive kinds may not
// be null, while arrays and records may, since a null reference is a legal stored value.
void ValidateField(const Value& v, const FieldSchema& f, const std::string& path, int depth, UnknownList unknown) {
    switch (f.kind) {
        case FieldKind::Bool:
        case FieldKind::Byte:
        case FieldKind::Int32:
        case FieldKind::Int64:
        case FieldKind::Single:
            // The primitive type must match exactly and nothing is widened: an Int32 stored under
            // lastTimeOff, an Int64 field, is refused. The kind is tested first, so Primitive() is
            // asked only of a primitive.
            if (v.GetKind() != Value::Kind::Primitive || v.Primitive() != PrimitiveOf(f.kind))
                Mismatch(path, Nrbf::PrimitiveName(PrimitiveOf(f.kind)));
            return;
        case FieldKind::Int32Array:
            if (v.IsNull()) return;
            if (v.GetKind() != Value::Kind::Array || v.ElementType().binaryType != BinaryType::Primitive ||
                v.ElementType().primitive != PrimitiveType::Int32)
                Mismatch(path, "an Int32 array");
            return;
        case FieldKind::Record:
            if (v.IsNull()) return;
            if (v.GetKind() != Value::Kind::Object) Mismatch(path, "a record");
            // The path stays as it is because the child appends its own member names; only the
            // depth grows.
            ValidateRecord(v, RecordSchema::Get(f.className), path, depth + 1, unknown);
            return;
        case FieldKind::RecordArray: {
            if (v.IsNull()) return;
            // Only the outer shape is checked at this point. The class of each element is checked
            // by ValidateRecord in the loop, so the array's declared element type is not compared.
            if (v.GetKind() != Value::Kind::Array) Mismatch(path, "an array of records");
            const ClassSchema& element = RecordSchema::Get(f.className);
            for (std::size_t i = 0; i < v.Items().size(); ++i) {
                const Value& item = v.Items()[i];
                // A null element is skipped but keeps its index, so the paths of later elements
                // still match their place in the array.
                if (item.IsNull()) continue;
                const std::string p = path + "[" + std::to_string(i) + "]";
                if (item.GetKind() != Value::Kind::Object) Mismatch(p, "a record");
                ValidateRecord(item, element, p, depth + 1, unknown);
            }
            return;
        }
    }
}

// Checks class, library and members, then recurses through ValidateField. An empty path means the
// root, so member paths begin without a dot, as in "holderArr.rows[2].cols".
void ValidateRecord(const Value& v, const ClassSchema& cls, const std::string& path, int depth, UnknownList unknown) {
    // The root is at depth 0 and each nested record adds one. The longest chain in the table,
    // SaveGameModel, GroupsSerialize, GroupSerialize, RowInt, ColInt, ends at depth 4.
    if (depth > Nrbf::MAX_NESTING) throw NrbfError("records nested too deeply");
    // Names from the file end up in log lines and on terminals.
    if (v.ClassName() != cls.name)
        throw NrbfError((path.empty() ? std::string("record") : path) + " is of class \"" +
                        Engine::PrintableText(v.ClassName()) + "\", expected \"" + std::string(cls.name) + "\"");
    if (v.Library() != Nrbf::GAME_LIBRARY)
        throw NrbfError("class \"" + Engine::PrintableText(v.ClassName()) + "\" is from unknown library \"" +
                        Engine::PrintableText(v.Library()) + "\"");
    // Holds views of the schema's own names, which outlive this call. Only known members are
    // entered, so an unknown member that occurs twice is reported twice rather than refused.
    std::set<std::string_view> seen;
    for (auto& m : v.Members()) {
        const FieldSchema* f = FindField(cls, m.name);
        if (!f) {
            // A later release's member: the reader has already bounded it, and the members we
            // know are read without it.
            if (unknown) unknown->push_back(path.empty() ? Engine::PrintableText(m.name) : path + "." + Engine::PrintableText(m.name));
            continue;
        }
        const std::string p = path.empty() ? m.name : path + "." + m.name;
        // A repeated member would leave it unclear which value counts, so the record is refused.
        // Members that are missing altogether raise no error here; the getters supply their
        // defaults.
        if (!seen.insert(f->name).second) throw NrbfError("member " + p + " appears twice");
        ValidateField(m.value, *f, p, depth, unknown);
    }
}

const Value* Member(const Value& rec, std::string_view name) { return rec.Find(name); }

Value FieldFromJson(const nlohmann::ordered_json& j, const FieldSchema& f, const std::string& path, int depth);

// Stricter than ValidateRecord about names: an unknown key is an error instead of being collected,
// so a misspelt member cannot be dropped silently.
Value RecordFromJson(const nlohmann::ordered_json& j, const ClassSchema& cls, const std::string& path, int depth) {
    if (depth > Nrbf::MAX_NESTING) throw NrbfError("JSON nested too deeply");
    if (!j.is_object()) throw NrbfError((path.empty() ? std::string("the record") : path) + " must be a JSON object");
    Value v = Value::Object(std::string(cls.name), Nrbf::GAME_LIBRARY, cls.isValueType);
    // Looks at all keys before any member is converted, because the loop below asks only for names
    // from the schema and would pass over the others.
    for (auto& [key, _] : j.items())
        if (!FindField(cls, key)) throw NrbfError("class \"" + std::string(cls.name) + "\" has no member \"" + key + "\"");
    // Members in the class's order, whatever the JSON's order.
    for (auto& f : cls.fields) {
        auto it = j.find(std::string(f.name));
        // An absent key adds nothing to the tree, which differs from an explicit null: the getters
        // give the default for an absent array and an empty one for a null array.
        if (it == j.end()) continue;
        const std::string p = path.empty() ? std::string(f.name) : path + "." + std::string(f.name);
        v.Add(std::string(f.name), RecordSchema::MemberTypeOf(f), FieldFromJson(*it, f, p, depth));
    }
    return v;
}

// Converts a JSON integer to T with a range check in front of the cast. T has to fit within the
// range of int64_t, as the three types used here do.
template <class T>
T JsonInteger(const nlohmann::ordered_json& j, const std::string& path, const char* kind) {
    // A number written with a fraction or exponent is a floating-point value to the JSON library,
    // so 3.0 is refused where 3 is accepted.
    if (!j.is_number_integer()) throw NrbfError("member " + path + " must be an integer (" + kind + ")");
    // Unsigned values are compared as unsigned, since one above the int64_t maximum would turn
    // negative if read as signed. For Int32, 3000000000 exceeds 2147483647 and throws.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw NrbfError("member " + path + " is out of range for " + kind);
        return static_cast<T>(u);
    }
    // Mostly negative numbers come this way, as the parser stores non-negative ones as unsigned.
    // For Byte, -1 is below the minimum of 0 and throws.
    const auto s = j.get<std::int64_t>();
    if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) || s > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        throw NrbfError("member " + path + " is out of range for " + kind);
    return static_cast<T>(s);
}

Value FieldFromJson(const nlohmann::ordered_json& j, const FieldSchema& f, const std::string& path, int depth) {
    switch (f.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) throw NrbfError("member " + path + " must be true or false");
            return Value::Bool(j.get<bool>());
        case FieldKind::Byte: return Value::Byte(JsonInteger<std::uint8_t>(j, path, "Byte"));
        case FieldKind::Int32: return Value::Int32(JsonInteger<std::int32_t>(j, path, "Int32"));
        case FieldKind::Int64: return Value::Int64(JsonInteger<std::int64_t>(j, path, "Int64"));
        case FieldKind::Single: {
            if (!j.is_number()) throw NrbfError("member " + path + " must be a number");
            const double d = j.get<double>();
            // Casting a finite double beyond float's range is undefined behaviour, so the check
            // precedes the cast: 1e39 is refused because the largest float is about 3.4e38.
            // Rounding to the nearest float is accepted.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                throw NrbfError("member " + path + " is out of range for Single");
            return Value::Single(static_cast<float>(d));
        }
        case FieldKind::Int32Array: {
            if (j.is_null()) return Value::Null();
            if (!j.is_array()) throw NrbfError("member " + path + " must be an array of integers or null");
            Value arr = Value::Array(Nrbf::PrimitiveMember(PrimitiveType::Int32));
            // Null is allowed for the whole array but not for an element, which must be an
            // integer. The index goes into the path, so an error names the spot, such as
            // "hourOffCount[3]".
            for (std::size_t i = 0; i < j.size(); ++i)
                arr.Push(Value::Int32(JsonInteger<std::int32_t>(j[i], path + "[" + std::to_string(i) + "]", "Int32")));
            return arr;
        }
        case FieldKind::Record:
            if (j.is_null()) return Value::Null();
            return RecordFromJson(j, RecordSchema::Get(f.className), path, depth + 1);
        case FieldKind::RecordArray: {
            if (j.is_null()) return Value::Null();
            if (!j.is_array()) throw NrbfError("member " + path + " must be an array or null");
            const ClassSchema& element = RecordSchema::Get(f.className);
            Value arr = RecordArray(f.className);
            for (std::size_t i = 0; i < j.size(); ++i) {
                // Only elements of reference classes may be null. For a value type such as
                // GroupSerialize, null goes on to RecordFromJson, which refuses it as not being an
                // object.
                if (j[i].is_null() && !element.isValueType) {
                    arr.Push(Value::Null());
                    continue;
                }
                arr.Push(RecordFromJson(j[i], element, path + "[" + std::to_string(i) + "]", depth + 1));
            }
            return arr;
        }
    }
    // Each listed kind returns or throws above, so this is reached only by a FieldKind value
    // outside the enumerators.
    throw NrbfError("unknown field kind");
}

}  // namespace

namespace RecordSchema {

const ClassSchema* Find(std::string_view className) {
    for (auto& c : Classes())
        if (c.name == className) return &c;
    return nullptr;
}

const ClassSchema& Get(std::string_view className) {
    const ClassSchema* c = Find(className);
    if (!c) throw NrbfError("unknown class \"" + std::string(className) + "\"");
    return *c;
}

// A record array is declared with the element class plus "[]", so rows in RowInt becomes
// "ColInt[]". The array value itself carries the bare element class; see RecordArray.
MemberType MemberTypeOf(const FieldSchema& f) {
    switch (f.kind) {
        case FieldKind::Int32Array: return Nrbf::PrimitiveArrayMember(PrimitiveType::Int32);
        case FieldKind::Record: return Nrbf::ClassMember(std::string(f.className));
        case FieldKind::RecordArray: return Nrbf::ClassMember(std::string(f.className) + "[]");
        default: return Nrbf::PrimitiveMember(PrimitiveOf(f.kind));
    }
}

void Validate(const Value& root, std::string_view className, std::vector<std::string>* unknown) {
    // ValidateRecord asks for the class name and members straight away, so the root has to be
    // known as an object before it is called.
    if (root.GetKind() != Value::Kind::Object) throw NrbfError("the root object is not a record");
    ValidateRecord(root, Get(className), "", 0, unknown);
}

// The tree is returned only once validation has passed; a reading or schema error leaves as an
// exception.
Value ReadRecord(std::span<const std::uint8_t> bytes, std::string_view className, std::vector<std::string>* unknown) {
    Value root = Nrbf::Read(bytes);
    Validate(root, className, unknown);
    return root;
}

// Works from the value's own kind without consulting the schema, so members unknown to the table
// appear in the output too.
nlohmann::ordered_json ToJson(const Value& v) {
    switch (v.GetKind()) {
        case Value::Kind::Null: return nullptr;
        // Text and names from the file are shown printable: a dump goes to terminals.
        case Value::Kind::String: return Engine::PrintableText(v.AsString());
        case Value::Kind::Primitive:
            switch (v.Primitive()) {
                case PrimitiveType::Boolean: return v.AsBool();
                // Widening a float to double is exact, so 0.1f shows as 0.10000000149011612, and
                // FromJson turns that number back into the same float.
                case PrimitiveType::Single: return static_cast<double>(v.AsSingle());
                case PrimitiveType::Double: return v.AsDouble();
                case PrimitiveType::Int64: return v.AsInt64();
                case PrimitiveType::UInt64: return v.Bits();
                case PrimitiveType::Int32: return v.AsInt32();
                default: return v.Bits();
            }
        case Value::Kind::Object: {
            nlohmann::ordered_json o = nlohmann::ordered_json::object();
            // ordered_json keeps insertion order, so the output lists members as the tree holds
            // them.
            for (auto& m : v.Members()) o[Engine::PrintableText(m.name)] = ToJson(m.value);
            return o;
        }
        case Value::Kind::Array: {
            nlohmann::ordered_json a = nlohmann::ordered_json::array();
            for (auto& item : v.Items()) a.push_back(ToJson(item));
            return a;
        }
        default: throw NrbfError("unresolved reference");
    }
}

Value FromJson(const nlohmann::ordered_json& json, std::string_view className) {
    return RecordFromJson(json, Get(className), "", 0);
}

}  // namespace RecordSchema

namespace RecordField {

const Value* Get(const Value& rec, std::string_view name) { return Member(rec, name); }

// In this and the following scalar getters the default stands in only for an absent member. A
// member that is present is read as the named type without a kind check, which relies on Validate
// having run.
bool Bool(const Value& rec, std::string_view name, bool def) {
    const Value* v = Member(rec, name);
    return v ? v->AsBool() : def;
}
std::uint8_t Byte(const Value& rec, std::string_view name, std::uint8_t def) {
    const Value* v = Member(rec, name);
    return v ? v->AsByte() : def;
}
std::int32_t Int32(const Value& rec, std::string_view name, std::int32_t def) {
    const Value* v = Member(rec, name);
    return v ? v->AsInt32() : def;
}
std::int64_t Int64(const Value& rec, std::string_view name, std::int64_t def) {
    const Value* v = Member(rec, name);
    return v ? v->AsInt64() : def;
}
float Single(const Value& rec, std::string_view name, float def) {
    const Value* v = Member(rec, name);
    return v ? v->AsSingle() : def;
}
// Three outcomes: an absent member gives def, a null one gives an empty vector, and otherwise the
// elements are copied out, so the result does not depend on the tree's lifetime.
std::vector<std::int32_t> Int32Array(const Value& rec, std::string_view name, const std::vector<std::int32_t>& def) {
    const Value* v = Member(rec, name);
    if (!v) return def;
    std::vector<std::int32_t> out;
    if (v->IsNull()) return out;
    out.reserve(v->Items().size());
    for (auto& item : v->Items()) out.push_back(item.AsInt32());
    return out;
}

}  // namespace RecordField

// The schema reference is declared before value and is therefore bound first, which the
// initialiser of value relies on. An unknown class throws from Get, so no builder exists for it.
RecordBuilder::RecordBuilder(std::string_view className)
    : schema(RecordSchema::Get(className)), value(Value::Object(std::string(schema.name), Nrbf::GAME_LIBRARY, schema.isValueType)) {}

// Hands out the next schema field if its kind matches. Only kinds are compared, so two
// neighbouring Int32 members given in the wrong order pass unnoticed. On a mismatch the index
// stays put.
const FieldSchema& RecordBuilder::Next(FieldKind expected) {
    if (index >= schema.fields.size() || schema.fields[index].kind != expected)
        throw NrbfError("record builder: members of \"" + std::string(schema.name) + "\" out of order");
    return schema.fields[index++];
}

RecordBuilder& RecordBuilder::Bool(bool v) {
    auto& f = Next(FieldKind::Bool);
    value.Add(std::string(f.name), RecordSchema::MemberTypeOf(f), Value::Bool(v));
    return *this;
}
RecordBuilder& RecordBuilder::Byte(std::uint8_t v) {
    auto& f = Next(FieldKind::Byte);
    value.Add(std::string(f.name), RecordSchema::MemberTypeOf(f), Value::Byte(v));
    return *this;
}
RecordBuilder& RecordBuilder::Int32(std::int32_t v) {
    auto& f = Next(FieldKind::Int32);
    value.Add(std::string(f.name), RecordSchema::MemberTypeOf(f), Value::Int32(v));
    return *this;
}
RecordBuilder& RecordBuilder::Int64(std::int64_t v) {
    auto& f = Next(FieldKind::Int64);
    value.Add(std::string(f.name), RecordSchema::MemberTypeOf(f), Value::Int64(v));
    return *this;
}
RecordBuilder& RecordBuilder::Single(float v) {
    auto& f = Next(FieldKind::Single);
    value.Add(std::string(f.name), RecordSchema::MemberTypeOf(f), Value::Single(v));
    return *this;
}
RecordBuilder& RecordBuilder::Int32Array(const std::vector<std::int32_t>& v) {
    auto& f = Next(FieldKind::Int32Array);
    value.Add(std::string(f.name), RecordSchema::MemberTypeOf(f), Value::Int32Array(v));
    return *this;
}
// Does its own check instead of using Next because two kinds are acceptable here. The value is not
// compared with the field's class.
RecordBuilder& RecordBuilder::Node(Value v) {
    if (index >= schema.fields.size() ||
        (schema.fields[index].kind != FieldKind::Record && schema.fields[index].kind != FieldKind::RecordArray))
        throw NrbfError("record builder: members of \"" + std::string(schema.name) + "\" out of order");
    auto& f = schema.fields[index++];
    value.Add(std::string(f.name), RecordSchema::MemberTypeOf(f), std::move(v));
    return *this;
}
// Every field has to be supplied: LocalNotificationModel takes Int64, Byte, Int32, Int32Array and
// then Build. The tree is moved out, so use a builder for one record only.
Value RecordBuilder::Build() {
    if (index != schema.fields.size())
        throw NrbfError("record builder: \"" + std::string(schema.name) + "\" is missing members");
    return std::move(value);
}

// Takes the bare element class, such as "ColInt"; the "[]" form belongs to the member type that
// holds the array.
Value RecordArray(std::string_view elementClass) { return Value::Array(Nrbf::ClassMember(std::string(elementClass))); }

}  // namespace Brackle::Quillory::Main
