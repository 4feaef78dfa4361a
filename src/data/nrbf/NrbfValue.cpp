/*
 * Builds and reads a tree of values, each tagged with a kind. Primitives and references keep their
 * payload as raw bits in the Value itself; strings, records and arrays keep theirs in a
 * heap-allocated Composite. The factory functions set kind and storage together, and the accessors
 * for composite data go through Comp(), which throws when there is no Composite. Values can be
 * moved but not copied, so adding a child hands its ownership to the parent.
 */
#include "data/nrbf/NrbfValue.h"

#include <bit>
#include <cstring>

namespace Brackle::Quillory::Main::Nrbf {

// Width in bytes of a primitive's raw bits. The result 0 stands for a type with no fixed width
// here, such as Char or Decimal, so a caller that needs a width has to treat 0 as unsupported.
int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        default: return "unknown";
    }
}

// Defined here, where Composite is a complete type, because destroying the unique_ptr needs the
// full definition; inside the class body Composite is still just a forward declaration.
Value::~Value() = default;

// Stores the bits as given, without checking them against the type's width. The typed factories
// below pass bits whose unused upper part is zero.
Value Value::FromBits(PrimitiveType type, std::uint64_t bits) {
    Value v;
    v.kind = Kind::Primitive;
    v.primitive = type;
    v.bits = bits;
    return v;
}
Value Value::Bool(bool b) { return FromBits(PrimitiveType::Boolean, b ? 1 : 0); }
Value Value::Byte(std::uint8_t b) { return FromBits(PrimitiveType::Byte, b); }
// Going through uint32 stops sign extension: -1 is stored as 0x00000000FFFFFFFF, and AsInt32 turns
// the low half back into -1.
Value Value::Int32(std::int32_t i) { return FromBits(PrimitiveType::Int32, static_cast<std::uint32_t>(i)); }
Value Value::Int64(std::int64_t i) { return FromBits(PrimitiveType::Int64, static_cast<std::uint64_t>(i)); }
// Keeps the bit pattern, not a converted number: 1.0f is stored as 0x3F800000.
Value Value::Single(float f) { return FromBits(PrimitiveType::Single, std::bit_cast<std::uint32_t>(f)); }

Value Value::String(std::string s) {
    Value v;
    v.kind = Kind::String;
    v.composite = std::make_unique<Composite>();
    v.composite->text = std::move(s);
    return v;
}

// Reuses the Int32 storage so that RefId can read the id back, then clears the primitive type so
// the value does not pass for a number.
Value Value::Reference(std::int32_t id) {
    Value v = Int32(id);
    v.kind = Kind::Reference;
    v.primitive = PrimitiveType::None;
    return v;
}

Value Value::Object(std::string className, std::string library, bool isValueType) {
    Value v;
    v.kind = Kind::Object;
    v.composite = std::make_unique<Composite>();
    v.composite->className = std::move(className);
    v.composite->library = std::move(library);
    v.composite->isValueType = isValueType;
    return v;
}

Value Value::Array(MemberType elementType) {
    Value v;
    v.kind = Kind::Array;
    v.composite = std::make_unique<Composite>();
    v.composite->elementType = std::move(elementType);
    return v;
}

// The element type and the items have to agree, because the writer throws on an item whose
// primitive type differs from the declared one.
Value Value::Int32Array(const std::vector<std::int32_t>& values) {
    Value v = Array(PrimitiveMember(PrimitiveType::Int32));
    v.composite->items.reserve(values.size());
    for (auto x : values) v.composite->items.push_back(Int32(x));
    return v;
}

// The float lives in the low 32 bits, so the upper half is dropped before the cast back.
float Value::AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
double Value::AsDouble() const { return std::bit_cast<double>(bits); }

// Tests for a Composite, not for a particular kind: ClassName() on an array gives an empty string
// instead of throwing, so check GetKind() first where it matters. A moved-from string, record or
// array keeps its kind but has lost its Composite, and throws here too. Being const, it can still
// return a mutable reference because the unique_ptr's constness does not reach the object it
// points to.
Composite& Value::Comp() const {
    if (!composite) throw NrbfError("value is not a string, record or array");
    return *composite;
}

const std::string& Value::AsString() const { return Comp().text; }
const std::string& Value::ClassName() const { return Comp().className; }
const std::string& Value::Library() const { return Comp().library; }
bool Value::IsValueType() const { return Comp().isValueType; }
const std::vector<Value::Member>& Value::Members() const { return Comp().members; }

std::vector<Value::Member>& Value::MutableMembers() { return Comp().members; }

// Searches in insertion order, so with duplicate names the first one wins. The pointer goes stale
// when a later Add makes the member vector grow.
const Value* Value::Find(std::string_view name) const {
    for (auto& m : Comp().members)
        if (m.name == name) return &m.value;
    return nullptr;
}

// Does not look for an existing member of that name. The returned reference lets the caller fill
// the new value in place, but holds only until the next Add, which may move the members.
Value& Value::Add(std::string name, MemberType type, Value value) {
    auto& members = Comp().members;
    members.push_back(Member{std::move(name), std::move(type), std::move(value)});
    return members.back().value;
}

const MemberType& Value::ElementType() const { return Comp().elementType; }
const std::vector<Value>& Value::Items() const { return Comp().items; }
std::vector<Value>& Value::MutableItems() { return Comp().items; }
void Value::Push(Value v) { Comp().items.push_back(std::move(v)); }

MemberType PrimitiveMember(PrimitiveType type) { return MemberType{BinaryType::Primitive, type, {}}; }
MemberType ClassMember(std::string className) { return MemberType{BinaryType::Class, PrimitiveType::None, std::move(className)}; }
MemberType PrimitiveArrayMember(PrimitiveType type) { return MemberType{BinaryType::PrimitiveArray, type, {}}; }

}  // namespace Brackle::Quillory::Main::Nrbf
