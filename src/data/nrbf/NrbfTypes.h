#pragma once
// Record, member and primitive type codes of the .NET binary serialization format, and the
// error every malformed stream raises.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Brackle::Quillory::Main::Nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Bytes a fixed-size primitive takes; 0 for kinds this codec does not read (Char, Decimal).
int PrimitiveSize(PrimitiveType type);
const char* PrimitiveName(PrimitiveType type);

// The declared type of a class member or of an array's elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    friend bool operator==(const MemberType&, const MemberType&) = default;
};

// Anything malformed, hostile or of another schema.
class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library every record of the game lives in.
inline constexpr const char* GAME_LIBRARY = "Brackle.Quillory.Main, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace Brackle::Quillory::Main::Nrbf
