/*
 * Parses a binary stream into a value tree in two stages that share one cursor, pos. Run first
 * walks the records up to MessageEnd; each object goes into a map under its id, and its parent
 * keeps only a reference. Resolve then starts at the root id and moves the stored objects into the
 * places that refer to them. Object references may point forward, but class layouts and libraries
 * must be defined before use. Malformed input ends the parse with NrbfError.
 */
#include "data/nrbf/NrbfReader.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Brackle::Quillory::Main::Nrbf {

namespace {

struct ClassInfo {
    std::string name;
    // Stays empty for system classes, whose records carry no library id.
    std::string library;
    std::vector<std::string> memberNames;
    // Parallel to memberNames: the same index describes the same member.
    std::vector<MemberType> memberTypes;
};

class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : data(bytes) {}

    Value Run() {
        // The header takes 17 bytes: this type byte and four 32-bit integers.
        if (Take() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail("stream does not start with a serialization header");
        const std::int32_t rootId = Int32();
        Int32();  // header id, unused
        // The declarators are evaluated left to right, so major is read before minor.
        const std::int32_t major = Int32(), minor = Int32();
        if (major != 1 || minor != 0) Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            const auto rt = static_cast<RecordType>(Take());
            // The only normal way out of the loop; a stream that stops earlier fails in Take.
            if (rt == RecordType::MessageEnd) break;
            if (rt == RecordType::BinaryLibrary) {
                Library();
                continue;
            }
            Value v = ObjectRecord(rt, "top level");
            // Stored objects come back as references, so this turns away a null or a bare
            // primitive that belongs to nothing.
            if (v.GetKind() != Value::Kind::Reference) Fail("a value outside any object");
        }
        // Waits until all records are read, because the root may refer to objects that come later
        // in the stream.
        return Resolve(rootId, 0);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw NrbfError("malformed record at byte " + std::to_string(pos) + ": " + what);
    }

    // pos never passes data.size(), since reads check Need before advancing; otherwise this
    // unsigned subtraction would wrap.
    std::size_t Remaining() const { return data.size() - pos; }
    void Need(std::size_t n) const {
        if (n > Remaining()) Fail("needs " + std::to_string(n) + " bytes, " + std::to_string(Remaining()) + " left");
    }
    std::uint8_t Take() {
        Need(1);
        return data[pos++];
    }
    std::uint64_t Le(int size) {
        Need(static_cast<std::size_t>(size));
        std::uint64_t v = 0;
        // Lowest byte first: 2C 01 00 00 gives 0x2C + (1 << 8) = 300.
        for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(data[pos++]) << (8 * i);
        return v;
    }
    // Goes through the unsigned 32-bit type so that FF FF FF FF becomes -1.
    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Le(4))); }

    // A count of things that each take at least `unit` bytes.
    std::size_t Count(const char* what, std::size_t unit) {
        const std::int32_t n = Int32();
        if (n < 0) Fail(std::string("negative ") + what);
        // Dividing the bytes left avoids the overflow that multiplying the count could cause. With
        // unit 1 and 10 bytes left, a count of 11 fails before anything is reserved for it.
        if (static_cast<std::size_t>(n) > Remaining() / unit)
            Fail(std::string(what) + " " + std::to_string(n) + " exceeds the bytes left");
        return static_cast<std::size_t>(n);
    }

    // The length comes in groups of seven bits, lowest first, with the high bit meaning that more
    // follow. AC 02 gives 44 + (2 << 7) = 300.
    std::string String() {
        std::uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("string length longer than 5 bytes");
            const std::uint8_t b = Take();
            // The fifth byte supplies bits 28 to 30 only, which keeps the length within 31 bits.
            // The test also refuses a continuation bit here.
            if (shift == 28 && b > 0x07) Fail("string length out of range");
            n |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        Need(n);
        std::string s(reinterpret_cast<const char*>(data.data() + pos), n);
        pos += n;
        return s;
    }

    PrimitiveType PrimitiveKind() {
        const auto t = static_cast<PrimitiveType>(Take());
        // Refusing size 0 also keeps the array length checks from dividing by zero.
        if (PrimitiveSize(t) == 0) Fail("unsupported primitive type " + std::to_string(static_cast<int>(t)));
        return t;
    }

    Value Primitive(PrimitiveType t) {
        std::uint64_t bits = Le(PrimitiveSize(t));
        // Any nonzero byte becomes 1, so equal booleans have equal bits: a stored 2 reads as 1.
        if (t == PrimitiveType::Boolean) bits = bits != 0;
        return Value::FromBits(t, bits);
    }

    void Library() {
        const std::int32_t id = Int32();
        std::string name = String();
        // emplace leaves an existing entry alone and reports it, so a repeated id is an error
        // rather than a silent replacement.
        if (!libraries.emplace(id, std::move(name)).second) Fail("library id " + std::to_string(id) + " defined twice");
    }

    const std::string& LibraryName(std::int32_t id) {
        auto it = libraries.find(id);
        if (it == libraries.end()) Fail("unknown library id " + std::to_string(id));
        return it->second;
    }

    // Reads only the details that follow the type codes. Primitive kinds have one more byte,
    // system classes a name, other classes a name and a library id, and the remaining four
    // nothing.
    MemberType TypeInfo(BinaryType bt) {
        MemberType t;
        t.binaryType = bt;
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.primitive = PrimitiveKind(); break;
            case BinaryType::SystemClass: t.className = String(); break;
            case BinaryType::Class:
                t.className = String();
                // Called for its check: the id must name a known library, but the name is not kept
                // in the member type.
                LibraryName(Int32());
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: Fail("unknown member type " + std::to_string(static_cast<int>(bt)));
        }
        return t;
    }

    std::int32_t NewObjectId() {
        const std::int32_t id = Int32();
        // Only zero is refused; negative ids are valid and are flagged when a class object is
        // built.
        if (id == 0) Fail("object id 0");
        if (objects.count(id)) Fail("object id " + std::to_string(id) + " defined twice");
        return id;
    }

    // Hands back a reference in place of the object, so nested and separately listed objects look
    // the same to the parent until Resolve runs.
    Value Store(std::int32_t id, Value v) {
        objects.emplace(id, std::move(v));
        return Value::Reference(id);
    }

    struct Depth {
        Parser& p;
        explicit Depth(Parser& parser) : p(parser) {
            // The 33rd nested record fails. A throw here skips the destructor and leaves the
            // counter raised, which does not matter because the exception ends the parse.
            if (++p.depth > MAX_NESTING) p.Fail("records nested too deeply");
        }
        ~Depth() { --p.depth; }
    };

    // Obtains the layout first, either from an earlier definition or from this record, then reads
    // one value per member in declared order.
    Value ClassRecord(RecordType rt) {
        Depth guard(*this);
        const std::int32_t id = NewObjectId();
        const ClassInfo* info = nullptr;
        if (rt == RecordType::ClassWithId) {
            // The key is the id of the object whose record carried the full definition; an object
            // that merely reused a layout cannot be named here.
            auto it = classes.find(Int32());
            if (it == classes.end()) Fail("class metadata refers to an unknown object");
            info = &it->second;
        } else {
            ClassInfo ci;
            ci.name = String();
            // Each name takes at least its own length byte, hence the unit of 1.
            const std::size_t count = Count("member count", 1);
            ci.memberNames.reserve(count);
            for (std::size_t i = 0; i < count; ++i) ci.memberNames.push_back(String());
            const bool typed = rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::SystemClassWithMembersAndTypes;
            ci.memberTypes.resize(count);  // untyped members are each a record of their own
            if (typed) {
                Need(count);
                std::vector<BinaryType> kinds(count);
                // The stream lists all type codes first and their details afterwards, so the two
                // loops cannot be merged.
                for (auto& k : kinds) k = static_cast<BinaryType>(Take());
                for (std::size_t i = 0; i < count; ++i) ci.memberTypes[i] = TypeInfo(kinds[i]);
            }
            if (rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers)
                ci.library = LibraryName(Int32());
            // Registered before the member values are read, so a nested object can reuse the
            // layout of the class that contains it. The pointer stays valid when nested records
            // add classes, because unordered_map does not move its elements.
            info = &classes.emplace(id, std::move(ci)).first->second;
        }
        Value obj = Value::Object(info->name, info->library, id < 0);
        for (std::size_t i = 0; i < info->memberNames.size(); ++i)
            obj.Add(info->memberNames[i], info->memberTypes[i], MemberValue(info->memberTypes[i], info->memberNames[i].c_str()));
        return Store(id, std::move(obj));
    }

    Value MemberValue(const MemberType& type, const char* where) {
        // A declared primitive is stored as bare bytes with no record type in front; reading one
        // there would shift everything after it.
        if (type.binaryType == BinaryType::Primitive) return Primitive(type.primitive);
        for (;;) {
            const auto rt = static_cast<RecordType>(Take());
            // A library definition may stand before the value that needs it, so it is registered
            // and the search for the value goes on.
            if (rt == RecordType::BinaryLibrary) {
                Library();
                continue;
            }
            return ObjectRecord(rt, where);
        }
    }

    // Any record that stands for a value: an object (stored, returned as a reference), a
    // reference, a null or a typed primitive.
    Value ObjectRecord(RecordType rt, const char* where) {
        switch (rt) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: return ClassRecord(rt);
            case RecordType::BinaryObjectString: {
                const std::int32_t id = NewObjectId();
                // Strings have ids too and are stored like other objects, so they pass through
                // Resolve.
                return Store(id, Value::String(String()));
            }
            case RecordType::BinaryArray: return BinaryArray();
            case RecordType::ArraySinglePrimitive: {
                Depth guard(*this);
                const std::int32_t id = NewObjectId();
                const std::int32_t n = Int32();
                const PrimitiveType t = PrimitiveKind();
                // The element size is known only after the type byte, so the check comes here
                // instead of in Count. Ten Int32 values need 40 bytes; with 39 left, 39 / 4 = 9
                // and the array is refused.
                if (n < 0 || static_cast<std::size_t>(n) > Remaining() / static_cast<std::size_t>(PrimitiveSize(t)))
                    Fail("array length " + std::to_string(n) + " exceeds the bytes left");
                Value arr = Value::Array(PrimitiveMember(t));
                arr.MutableItems().reserve(static_cast<std::size_t>(n));
                for (std::int32_t i = 0; i < n; ++i) arr.Push(Primitive(t));
                return Store(id, std::move(arr));
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                Depth guard(*this);
                const std::int32_t id = NewObjectId();
                const std::size_t n = Count("array length", 1);
                MemberType et;
                et.binaryType = rt == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
                return Store(id, Items(std::move(et), n));
            }
            case RecordType::MemberPrimitiveTyped: return Primitive(PrimitiveKind());
            case RecordType::MemberReference: {
                const std::int32_t ref = Int32();
                if (ref == 0) Fail("reference to object id 0");
                return Value::Reference(ref);
            }
            case RecordType::ObjectNull: return Value::Null();
            default:
                // Runs of nulls also end up here when they appear outside an array, as only Items
                // understands them.
                Fail("unexpected record type " + std::to_string(static_cast<int>(rt)) + " in " + where);
        }
    }

    Value BinaryArray() {
        Depth guard(*this);
        const std::int32_t id = NewObjectId();
        const std::uint8_t shape = Take();
        const std::int32_t rank = Int32();
        // With a rank of 1 exactly one length follows, which is what the next read expects.
        if (shape != 0 || rank != 1) Fail("only single-dimensional arrays are supported");
        const std::size_t n = Count("array length", 1);
        const MemberType et = TypeInfo(static_cast<BinaryType>(Take()));
        // Primitive elements are packed without record types, so they bypass Items and need a
        // second length check using their real size.
        if (et.binaryType == BinaryType::Primitive) {
            if (n > Remaining() / static_cast<std::size_t>(PrimitiveSize(et.primitive)))
                Fail("array length " + std::to_string(n) + " exceeds the bytes left");
            Value arr = Value::Array(et);
            arr.MutableItems().reserve(n);
            for (std::size_t i = 0; i < n; ++i) arr.Push(Primitive(et.primitive));
            return Store(id, std::move(arr));
        }
        return Store(id, Items(et, n));
    }

    // Elements given as records, with runs of nulls merged.
    Value Items(MemberType et, std::size_t n) {
        Value arr = Value::Array(std::move(et));
        std::size_t i = 0;
        // i counts elements, not records. For n = 5, one object followed by a run of four nulls
        // fills the array with two records.
        while (i < n) {
            const auto rt = static_cast<RecordType>(Take());
            if (rt == RecordType::BinaryLibrary) {
                Library();
                continue;
            }
            if (rt == RecordType::ObjectNullMultiple256 || rt == RecordType::ObjectNullMultiple) {
                const std::int64_t run = rt == RecordType::ObjectNullMultiple256 ? Take() : Int32();
                // A run must be at least 1, so each one makes progress, and n - i cannot wrap
                // because i < n in the loop.
                if (run < 1 || static_cast<std::size_t>(run) > n - i) Fail("run of nulls runs past the array's end");
                for (std::int64_t k = 0; k < run; ++k) arr.Push(Value::Null());
                i += static_cast<std::size_t>(run);
                continue;
            }
            arr.Push(ObjectRecord(rt, "array element"));
            ++i;
        }
        return arr;
    }

    Value Resolve(std::int32_t id, int level) {
        // Needed besides Depth: objects listed one after another at the top level can still form a
        // long chain of references, which the nesting counter never sees.
        if (level > MAX_NESTING) Fail("objects nested too deeply");
        auto it = objects.find(id);
        if (it == objects.end()) {
            // The ids already handed out tell a second reference apart from one to an object that
            // was never defined.
            if (taken.count(id)) throw NrbfError("object " + std::to_string(id) + " is referenced more than once");
            throw NrbfError("reference to missing object " + std::to_string(id));
        }
        Value v = std::move(it->second);
        // Removed before descending, so an object that refers back to itself finds its id taken
        // and raises an error instead of recursing without end.
        objects.erase(it);
        taken.insert(id);
        if (v.GetKind() == Value::Kind::Object) {
            // Nested calls erase from objects while this loop runs; v is a local value, so its
            // members are not disturbed.
            for (auto& m : v.MutableMembers())
                if (m.value.GetKind() == Value::Kind::Reference) m.value = Resolve(m.value.RefId(), level + 1);
        } else if (v.GetKind() == Value::Kind::Array) {
            for (auto& item : v.MutableItems())
                if (item.GetKind() == Value::Kind::Reference) item = Resolve(item.RefId(), level + 1);
        }
        return v;
    }

    // A view of the caller's bytes, which must stay alive until Run returns.
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
    int depth = 0;
    // Objects read but not yet placed. Those the root never reaches stay here and are dropped with
    // the parser.
    std::unordered_map<std::int32_t, Value> objects;
    std::unordered_set<std::int32_t> taken;
    std::unordered_map<std::int32_t, ClassInfo> classes;
    std::unordered_map<std::int32_t, std::string> libraries;
};

}  // namespace

Value Read(std::span<const std::uint8_t> bytes) { return Parser(bytes).Run(); }

}  // namespace Brackle::Quillory::Main::Nrbf
