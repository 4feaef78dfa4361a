#pragma once
// The value tree between bytes and typed records: class records with named members, arrays,
// primitives, strings and null. A tree, not a graph: every object has exactly one owner.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/nrbf/NrbfTypes.h"

namespace Brackle::Quillory::Main::Nrbf {

struct Composite;

class Value {
public:
    // Reference only appears inside the reader, before references are resolved.
    enum class Kind : std::uint8_t { Null, Primitive, String, Object, Array, Reference };

    Value() = default;
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    ~Value();

    static Value Null() { return Value(); }
    static Value Bool(bool v);
    static Value Byte(std::uint8_t v);
    static Value Int32(std::int32_t v);
    static Value Int64(std::int64_t v);
    static Value Single(float v);
    // Any fixed-size primitive from its raw little-endian bits.
    static Value FromBits(PrimitiveType type, std::uint64_t bits);
    static Value String(std::string s);
    static Value Reference(std::int32_t id);
    // A class record; `library` is the full library name ("" for system classes).
    static Value Object(std::string className, std::string library, bool isValueType = false);
    static Value Array(MemberType elementType);
    static Value Int32Array(const std::vector<std::int32_t>& values);

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    PrimitiveType Primitive() const { return primitive; }
    std::uint64_t Bits() const { return bits; }

    bool AsBool() const { return bits != 0; }
    std::uint8_t AsByte() const { return static_cast<std::uint8_t>(bits); }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
    float AsSingle() const;
    double AsDouble() const;
    const std::string& AsString() const;
    std::int32_t RefId() const { return AsInt32(); }

    // Class records.
    const std::string& ClassName() const;
    const std::string& Library() const;
    bool IsValueType() const;
    struct Member;
    const std::vector<Member>& Members() const;
    std::vector<Member>& MutableMembers();
    // nullptr when the record has no member of that name.
    const Value* Find(std::string_view name) const;
    Value& Add(std::string name, MemberType type, Value value);

    // Arrays.
    const MemberType& ElementType() const;
    const std::vector<Value>& Items() const;
    std::vector<Value>& MutableItems();
    void Push(Value v);

private:
    Composite& Comp() const;
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::uint64_t bits = 0;
    std::unique_ptr<Composite> composite;
};

struct Value::Member {
    std::string name;
    MemberType type;
    Value value;
};

struct Composite {
    std::string className, library, text;
    bool isValueType = false;
    std::vector<Value::Member> members;
    MemberType elementType;
    std::vector<Value> items;
};

// Shorthands for member types.
MemberType PrimitiveMember(PrimitiveType type);
MemberType ClassMember(std::string className);
MemberType PrimitiveArrayMember(PrimitiveType type);

}  // namespace Brackle::Quillory::Main::Nrbf
