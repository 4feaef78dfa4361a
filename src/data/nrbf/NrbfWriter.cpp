/*
 * Serializes a value tree to bytes in one pass, with a queue for objects that are referenced
 * before they are written. Run writes the header and the root, then empties the queue, which grows
 * while records are being written. WriteObject picks the record form, and WriteClass and
 * WriteArray hand their contents to MemberValue, which either writes a value inline or writes a
 * reference and queues the target. Objects and libraries draw ids from one shared counter, so
 * changing the order of calls changes the ids in the output.
 */
#include "data/nrbf/NrbfWriter.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

namespace Brackle::Quillory::Main::Nrbf {

namespace {

// Good for one Run: the id counter and the library and class tables are not reset, so a second Run
// would refer to records from the first output.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out(out) {}

    void Run(const Value& root) {
        out.clear();
        // The counter starts at 1, so the root takes id 1 before any library or child can draw a
        // number.
        const std::int32_t rootId = nextId++;
        Byte(RecordType::SerializedStreamHeader);
        Int32(rootId);
        // Header id -1, then major version 1 and minor version 0 of the format.
        Int32(-1);
        Int32(1);
        Int32(0);
        WriteObject(root, rootId);
        // WriteObject may add to the queue, so the entry is copied out and popped first. The loop
        // ends because the tree is finite and each child is queued by its single owner.
        while (!queue.empty()) {
            auto [value, id] = queue.front();
            queue.pop_front();
            WriteObject(*value, id);
        }
        Byte(RecordType::MessageEnd);
    }

private:
    void Byte(std::uint8_t b) { out.push_back(b); }
    void Byte(RecordType t) { out.push_back(static_cast<std::uint8_t>(t)); }
    // Emits the lowest byte first: 0x0102 with size 2 becomes 02 01.
    void Le(std::uint64_t bits, int size) {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Int32(std::int32_t v) { Le(static_cast<std::uint32_t>(v), 4); }
    // The length is counted in bytes and written 7 bits at a time, lowest group first, with the
    // high bit set while more follow. For 300 the low group is 44, written as AC, and the rest is
    // 2, written as 02. The do-while makes an empty string still write its single 0 length byte.
    void String(const std::string& s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            out.push_back(b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }

    // Has a side effect: the first request for a name writes a library record at the current
    // position. Later requests return the known id and write nothing.
    std::int32_t LibraryId(const std::string& name) {
        auto it = libraries.find(name);
        if (it != libraries.end()) return it->second;
        const std::int32_t id = nextId++;
        libraries.emplace(name, id);
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }

    // Null, primitives and references cannot stand as objects of their own, so a root of such a
    // kind ends in the exception below.
    void WriteObject(const Value& v, std::int32_t id) {
        switch (v.GetKind()) {
            case Value::Kind::Object: WriteClass(v, id); break;
            case Value::Kind::Array: WriteArray(v, id); break;
            case Value::Kind::String:
                Byte(RecordType::BinaryObjectString);
                Int32(id);
                String(v.AsString());
                break;
            default: throw NrbfError("writer: only records, arrays and strings are objects");
        }
    }

    // Writes the extra data a declared type needs after its type byte: the primitive code, or the
    // class name and, for BinaryType::Class, a library id. The remaining types have none.
    void TypeInfo(const MemberType& t) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: String(t.className); break;
            case BinaryType::Class:
                String(t.className);
                Int32(LibraryId(GAME_LIBRARY));
                break;
            default: break;
        }
    }

    void WriteClass(const Value& v, std::int32_t id) {
        const bool system = v.Library().empty();
        // Looked up before the class record is begun, because a new library writes its own record
        // first.
        const std::int32_t lib = system ? 0 : LibraryId(v.Library());
        // Class layouts are keyed by class name alone. A later record of the same class writes
        // just its id, the id of the record that carried the layout, and the values, so its
        // members must match the first record's in number, order and type.
        auto meta = metadata.find(v.ClassName());
        if (meta != metadata.end()) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(meta->second);
        } else {
            metadata.emplace(v.ClassName(), id);
            Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            Int32(id);
            String(v.ClassName());
            Int32(static_cast<std::int32_t>(v.Members().size()));
            // Names, type bytes and extra type data are three separate blocks, hence three loops
            // over the same members in the same order.
            for (auto& m : v.Members()) String(m.name);
            for (auto& m : v.Members()) Byte(static_cast<std::uint8_t>(m.type.binaryType));
            for (auto& m : v.Members()) TypeInfo(m.type);
            if (!system) Int32(lib);
        }
        for (auto& m : v.Members()) MemberValue(m.type, m.value);
    }

    // A declared primitive is written without a type tag, so a reader relies on the declaration
    // for its width. The check stops a mismatched value, which would shift everything after it.
    void Primitive(PrimitiveType declared, const Value& v) {
        if (v.GetKind() != Value::Kind::Primitive || v.Primitive() != declared)
            throw NrbfError(std::string("writer: value is not a ") + PrimitiveName(declared));
        Le(v.Bits(), PrimitiveSize(declared));
    }

    // Chooses between inline and referenced form. Declared primitives are bare bits, while a
    // primitive in a member of another type gets a record tag and its type code so that it can be
    // recognised.
    void MemberValue(const MemberType& type, const Value& v) {
        if (type.binaryType == BinaryType::Primitive) return Primitive(type.primitive, v);
        switch (v.GetKind()) {
            case Value::Kind::Null: Byte(RecordType::ObjectNull); return;
            case Value::Kind::Primitive:
                Byte(RecordType::MemberPrimitiveTyped);
                Byte(static_cast<std::uint8_t>(v.Primitive()));
                Le(v.Bits(), PrimitiveSize(v.Primitive()));
                return;
            case Value::Kind::String:
                // The formatter writes a string where it first meets it.
                WriteObject(v, nextId++);
                return;
            case Value::Kind::Object:
                if (v.IsValueType()) {
                    // The value type still uses up a number: with the counter at 5 the record gets
                    // id -5 and the next object gets 6.
                    WriteClass(v, -nextId++);
                    return;
                }
                [[fallthrough]];
            case Value::Kind::Array: {
                const std::int32_t id = nextId++;
                // The queue holds a pointer into the tree, so the tree must stay unmoved and
                // unchanged until Run returns. The id is fixed now, although the object itself
                // follows later.
                queue.emplace_back(&v, id);
                Byte(RecordType::MemberReference);
                Int32(id);
                return;
            }
            default: throw NrbfError("writer: unresolved reference in the tree");
        }
    }

    // Expects n to be at least 1. A run of 1 needs no count, 2 to 255 fit a one-byte count, and
    // from 256 on the count takes four bytes.
    void NullRun(std::int32_t n) {
        if (n == 1) {
            Byte(RecordType::ObjectNull);
        } else if (n <= 255) {
            Byte(RecordType::ObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(n));
        } else {
            Byte(RecordType::ObjectNullMultiple);
            Int32(n);
        }
    }

    void WriteArray(const Value& v, std::int32_t id) {
        const MemberType& et = v.ElementType();
        const auto& items = v.Items();
        const auto length = static_cast<std::int32_t>(items.size());
        if (et.binaryType == BinaryType::Primitive) {
            Byte(RecordType::ArraySinglePrimitive);
            Int32(id);
            Int32(length);
            Byte(static_cast<std::uint8_t>(et.primitive));
            // Items of a primitive array are packed without tags. A null item is not merged into a
            // run here; it fails the kind check in Primitive.
            for (auto& item : items) Primitive(et.primitive, item);
            return;
        }
        if (et.binaryType == BinaryType::Object || et.binaryType == BinaryType::String) {
            Byte(et.binaryType == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
            Int32(id);
            Int32(length);
        } else {
            Byte(RecordType::BinaryArray);
            Int32(id);
            Byte(0);  // single-dimensional
            Int32(1);
            Int32(length);
            Byte(static_cast<std::uint8_t>(et.binaryType));
            TypeInfo(et);
        }
        // Nulls are counted and written when the next real item or the end arrives. The items
        // null, null, x, null give a run of 2, then x, then a run of 1.
        std::int32_t nulls = 0;
        for (auto& item : items) {
            if (item.IsNull()) {
                ++nulls;
                continue;
            }
            if (nulls) NullRun(std::exchange(nulls, 0));
            MemberValue(et, item);
        }
        // Without this, nulls at the end would be missing and the array would hold fewer items
        // than its declared length.
        if (nulls) NullRun(nulls);
    }

    std::vector<std::uint8_t>& out;
    // Next free id, shared by objects, strings, value types and libraries.
    std::int32_t nextId = 1;
    std::unordered_map<std::string, std::int32_t> libraries;
    // Class name to the id of the record that carried its layout; the id is negative if that
    // record was an inline value type.
    std::unordered_map<std::string, std::int32_t> metadata;
    std::deque<std::pair<const Value*, std::int32_t>> queue;
};

}  // namespace

void Write(const Value& root, std::vector<std::uint8_t>& out) { Writer(out).Run(root); }

std::vector<std::uint8_t> Write(const Value& root) {
    std::vector<std::uint8_t> out;
    Write(root, out);
    return out;
}

}  // namespace Brackle::Quillory::Main::Nrbf
