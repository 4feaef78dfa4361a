// The record codec: byte-exact golden files both ways, other valid layouts, hostile bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "RecordTestUtil.h"
#include "data/RecordSchema.h"
#include "data/nrbf/NrbfReader.h"
#include "data/nrbf/NrbfWriter.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Testing;
using Nrbf::NrbfError;

// Two closures hide the record type, so one list and one loop can cover the profile, the saved
// game and the notifications although their classes differ.
struct GoldenCase {
    const char* file;
    std::function<std::vector<std::uint8_t>()> encode;
    // Decodes the golden bytes and compares with the sample record.
    std::function<bool(const std::vector<std::uint8_t>&)> decodesToSample;
};

// Both closures capture the sample by value, because they run after Golden has returned. The type
// B is deduced from the sample and also chooses the decoder, so a case cannot encode one class and
// decode another.
template <class B>
GoldenCase Golden(const char* file, B sample) {
    return GoldenCase{file, [sample] { return EncodeRecord(sample); },
                      [sample](const std::vector<std::uint8_t>& bytes) { return DecodeRecord<B>(bytes) == sample; }};
}

std::vector<GoldenCase> GoldenCases() {
    return {
        Golden("profile_default.dat", UserDataModel{}),
        Golden("profile_full.dat", FullProfile()),
        Golden("savegame.dat", SampleSaveGame()),
        Golden("notifications.dat", SampleReminders()),
    };
}

// Each golden file is checked in both directions: encoding the sample must give exactly the file's
// bytes, and decoding the file must give the sample. A mistake made alike in writer and reader
// would survive a plain round trip but not the comparison with stored bytes.
TEST(NrbfGolden, WriterMatchesGoldenAndGoldenReadsBack) {
    // QUILLORY_WRITE_GOLDEN=1 regenerates every file except the default profile, which is
    // the reference vector of the earlier releases' writer and must never change.
    const bool regenerate = std::getenv("QUILLORY_WRITE_GOLDEN") != nullptr;
    for (auto& c : GoldenCases()) {
        SCOPED_TRACE(c.file);
        const auto path = GoldenPath(c.file);
        // The write comes before the read, so in a regenerating run the byte comparison below only
        // sees what was just written. Only the default profile is still held against older bytes
        // then. The std::string makes the comparison one of text, not of pointers.
        if (regenerate && std::string(c.file) != "profile_default.dat") WriteBytes(path, c.encode());
        const auto golden = ReadBytes(path);
        // This has to be an ASSERT: with no bytes to decode, decodesToSample would throw instead
        // of reporting a plain mismatch.
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(c.encode(), golden);
        EXPECT_TRUE(c.decodesToSample(golden));
    }
}

TEST(NrbfGolden, DefaultProfileIsTheReferenceVector) {
    const auto golden = ReadBytes(GoldenPath("profile_default.dat"));
    // The size is a literal, so the check depends neither on the writer nor on the sample.
    EXPECT_EQ(golden.size(), 434u);
    EXPECT_EQ(EncodeRecord(UserDataModel{}), golden);
}

// Builds streams by hand, for layouts our writer never produces.
class StreamBuilder {
public:
    StreamBuilder& B(std::uint8_t b) {
        out.push_back(b);
        return *this;
    }
    StreamBuilder& I(std::int32_t v) {
        // Numbers go out low byte first. The cast to unsigned comes before the shift so that
        // negative values give their two's complement bytes: -6 becomes fa ff ff ff.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length is written as a single byte, which is right only for strings under 128 bytes: in
    // this format the high bit of a length byte means that another one follows. The "huge string"
    // case writes such a longer prefix by hand with B.
    StreamBuilder& S(const std::string& s) {
        B(static_cast<std::uint8_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
        return *this;
    }
    // The default root id 1 is why the hand-made bodies below give their first object the id 1. A
    // stream with another root has to pass its id here.
    StreamBuilder& Header(std::int32_t root = 1) { return B(0).I(root).I(-1).I(1).I(0); }
    // Class records end with the id of their library, so bodies that use the default refer to it
    // as 2.
    StreamBuilder& Library(std::int32_t id = 2) { return B(12).I(id).S(Nrbf::GAME_LIBRARY); }
    std::vector<std::uint8_t> out;
};

// Runs `read` on a stream of header, library, `body` and message end; it must fail with an
// error that mentions `fragment`.
void ExpectRejected(const std::function<void(StreamBuilder&)>& body, const char* fragment,
                    const std::function<void(const std::vector<std::uint8_t>&)>& read) {
    StreamBuilder s;
    s.Header().Library();
    body(s);
    // The end marker is added for every body, so a body that is complete in itself cannot be
    // refused merely because the message never ends.
    s.B(11);
    try {
        read(s.out);
        // Reached only when `read` returns normally. An exception other than NrbfError is not
        // caught here and fails the test as well, so hostile input has to end in the codec's own
        // error type.
        ADD_FAILURE() << "accepted";
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

TEST(NrbfReader, AcceptsAnotherValidLayout) {
    // A saved game whose referenced objects come in reverse order with unusual ids, a row array
    // as ArraySingleObject-free BinaryArray with a merged null run, no metadata reuse, a missing
    // member (liftCount keeps its default) and garbage after the message end.
    StreamBuilder s;
    // The root is object 10 and the library 7, so a reader that counted on the usual 1 and 2 would
    // fail here.
    s.Header(10).Library(7);
    s.B(5).I(10).S("SaveGameModel").I(3).S("isSave").S("holderArr").S("score");
    // First one kind byte per member (0 primitive, 4 class, 0 primitive), then the details in the
    // same order: 1 for Boolean, the class RowInt with its library 7, 8 for Int32. The last 7 is
    // the library of SaveGameModel itself.
    s.B(0).B(4).B(0).B(1).S("RowInt").I(7).B(8).I(7);
    s.B(1).B(9).I(30).I(99);  // isSave, holderArr -> 30, score 99
    // ColInt 40 before its array, the array before the RowInt that refers to it.
    s.B(5).I(40).S("ColInt").I(1).S("cols").B(7).B(8).I(7).B(9).I(41);
    // Array 41 holds two Int32 values, 5 and -6. It becomes the first row of the grid, which is
    // where Get(0, 1) finds -6.
    s.B(15).I(41).I(2).B(8).I(5).I(-6);
    // The array has length 3: one reference to object 40, then a single record that stands for 2
    // nulls, and 1 + 2 fills it exactly. Its grid therefore has three rows, of which only the
    // first has cells of its own.
    s.B(7).I(31).B(0).I(1).I(3).B(4).S("ColInt").I(7).B(9).I(40).B(13).B(2);
    s.B(5).I(30).S("RowInt").I(1).S("rows").B(4).S("ColInt[]").I(7).I(7).B(9).I(31);
    s.B(11).B(0xde).B(0xad);
    const SaveGameModel m = DecodeRecord<SaveGameModel>(s.out);
    EXPECT_TRUE(m.isSave);
    EXPECT_EQ(m.score, 99);
    EXPECT_EQ(m.liftCount, 0);
    // freeRotate is not in the stream either, so this 5 is the model's default and has nothing to
    // do with the 5 stored in array 41.
    EXPECT_EQ(m.freeRotate, 5);
    const IntGrid g = RowInt::Deserialize(m.holderArr);
    ASSERT_EQ(g.Rows(), 3);
    ASSERT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.Get(0, 1), -6);
    EXPECT_EQ(g.Get(2, 0), 0);  // null rows read as empty, so their cells are 0
}

TEST(NrbfReader, IgnoresBytesAfterMessageEnd) {
    auto bytes = EncodeRecord(FullProfile());
    // The first extra byte, 5, is also the code of a class record, so a reader that went on after
    // the end marker would try to parse an object from this tail.
    bytes.insert(bytes.end(), {0x05, 0xff, 0x00, 0x13});
    EXPECT_EQ(DecodeRecord<UserDataModel>(bytes), FullProfile());
}

TEST(NrbfReader, EveryTruncationFailsCleanly) {
    const auto bytes = EncodeRecord(SampleSaveGame());
    // The full length is left out because it is valid. Every shorter prefix must throw, from the
    // empty one to the one that lacks a single byte.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(DecodeRecord<SaveGameModel>(cut), NrbfError) << "cut at " << n;
    }
}

TEST(NrbfReader, BitFlipsNeverCrash) {
    // Each flip either still decodes or fails with a clear error; the sanitizers catch the rest.
    const auto bytes = EncodeRecord(SampleSaveGame());
    int failures = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (int bit : {0, 7}) {
            // A fresh copy for each flip keeps the damage to exactly one bit; flips in the same
            // buffer would add up.
            auto flipped = bytes;
            flipped[i] ^= static_cast<std::uint8_t>(1u << bit);
            try {
                DecodeRecord<SaveGameModel>(flipped);
            } catch (const NrbfError&) {
                ++failures;
            }
        }
    // Without this the test would also pass if the reader accepted every damaged stream.
    EXPECT_GT(failures, 0);
}

struct HostileCase {
    const char* name;
    std::function<void(StreamBuilder&)> body;  // after header and library
    const char* expectedFragment;
};

TEST(NrbfReader, RejectsHostileStreams) {
    const std::vector<HostileCase> cases = {
        {"huge primitive array",
         [](StreamBuilder& s) {
             s.B(5).I(1).S("ColInt").I(1).S("cols").B(7).B(8).I(2).B(9).I(3);
             // The array claims 0x7fffffff Int32 values, about 8 GiB, while only the end marker
             // follows. The expected message shows that the length is weighed against the input
             // that is left.
             s.B(15).I(3).I(0x7fffffff).B(8);
         },
         "exceeds the bytes left"},
        {"huge member count", [](StreamBuilder& s) { s.B(5).I(1).S("ColInt").I(0x40000000); }, "exceeds the bytes left"},
        {"huge string", [](StreamBuilder& s) { s.B(5).I(1).B(0xff).B(0xff).B(0xff).B(0x7f); }, "bytes"},
        {"null run past the end",
         [](StreamBuilder& s) {
             s.B(5).I(1).S("RowInt").I(1).S("rows").B(4).S("ColInt[]").I(2).I(2).B(9).I(3);
             // The array has room for 2 elements, but the null run claims 1000.
             s.B(7).I(3).B(0).I(1).I(2).B(4).S("ColInt").I(2).B(14).I(1000);
         },
         "past the array's end"},
        {"shared reference",
         [](StreamBuilder& s) {
             s.B(5).I(1).S("RowInt").I(1).S("rows").B(4).S("ColInt[]").I(2).I(2).B(9).I(3);
             // Both elements refer to object 4, which is well formed with a null `cols`, so the
             // sharing is the only thing left to refuse.
             s.B(7).I(3).B(0).I(1).I(2).B(4).S("ColInt").I(2).B(9).I(4).B(9).I(4);
             s.B(5).I(4).S("ColInt").I(1).S("cols").B(7).B(8).I(2).B(10);
         },
         "referenced more than once"},
        {"cycle to the root",
         [](StreamBuilder& s) { s.B(5).I(1).S("GroupsSerialize").I(1).S("groupsInfo").B(2).I(2).B(9).I(1); },
         "referenced more than once"},
        {"missing object", [](StreamBuilder& s) { s.B(5).I(1).S("RowInt").I(1).S("rows").B(2).I(2).B(9).I(77); }, "missing object 77"},
        {"unknown library", [](StreamBuilder& s) { s.B(5).I(1).S("RowInt").I(0).I(9); }, "unknown library"},
        {"duplicate id",
         [](StreamBuilder& s) {
             s.B(6).I(1).S("a");
             s.B(6).I(1).S("b");
         },
         "defined twice"},
        {"deep nesting",
         [](StreamBuilder& s) {
             // Each record is written inline as the groupArr of the one before it, which gives 40
             // levels. The ids run from -1 to -40, all different, so the duplicate check cannot be
             // what fails.
             for (int i = 0; i < 40; ++i) s.B(5).I(-(i + 1)).S("GroupSerialize").I(1).S("groupArr").B(2).I(2);
         },
         "nested too deeply"},
        {"unknown record type", [](StreamBuilder& s) { s.B(42); }, "unexpected record type 42"},
        {"unsupported primitive", [](StreamBuilder& s) { s.B(15).I(1).I(1).B(3); }, "unsupported primitive"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These cases call the reader directly, with no record class to bind to, so the errors
        // come from the stream rules alone.
        ExpectRejected(c.body, c.expectedFragment, [](const std::vector<std::uint8_t>& b) { Nrbf::Read(b); });
    }
}

TEST(RecordSchema, BindsToTheSchema) {
    const std::vector<HostileCase> cases = {
        {"another class", [](StreamBuilder& s) { s.B(5).I(1).S("SaveGameModel").I(0).I(2); }, "is of class \"SaveGameModel\""},
        {"member of the wrong kind",
         [](StreamBuilder& s) { s.B(5).I(1).S("UserDataModel").I(1).S("coin").B(0).B(9).I(2).I(5).I(0); },
         "coin is not Int32"},
        {"another library",
         [](StreamBuilder& s) {
             // The usual library 2 is declared as well, but the class names library 3, so it is
             // the library's name that gets refused.
             s.B(12).I(3).S("Other, Version=1.0.0.0");
             s.B(5).I(1).S("UserDataModel").I(0).I(3);
         },
         "unknown library \"Other"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRejected(c.body, c.expectedFragment, [](const std::vector<std::uint8_t>& b) { DecodeRecord<UserDataModel>(b); });
    }
    // A stored record lacking members: those keep their defaults.
    StreamBuilder s;
    s.Header().Library().B(5).I(1).S("UserDataModel").I(1).S("coin").B(0).B(8).I(2).I(77).B(11);
    const UserDataModel m = DecodeRecord<UserDataModel>(s.out);
    EXPECT_EQ(m.coin, 77);
    // The defaults 1 and 3 are not zero, which tells a member that kept its default from one that
    // was cleared.
    EXPECT_EQ(m.matchCount, 1);
    EXPECT_EQ(m.tutorialRotate, 3);
}

// A later release's members are left out and named; the members we know are read as usual.
TEST(RecordSchema, ReadsTheKnownMembersPastUnknownOnes) {
    Nrbf::Value save = SampleSaveGame().ToValue();
    for (auto& m : save.MutableMembers())
        if (m.name == "listGroup") m.value.Add("version", Nrbf::PrimitiveMember(Nrbf::PrimitiveType::Int32), Nrbf::Value::Int32(2));
    const auto saveBytes = Nrbf::Write(WithLaterMembers(std::move(save)));
    std::vector<std::string> unknown;
    EXPECT_EQ(DecodeRecord<SaveGameModel>(saveBytes, &unknown), SampleSaveGame());
    // A nested member is named by its path, and listGroup's comes before the three at the top
    // level.
    EXPECT_EQ(unknown, (std::vector<std::string>{"listGroup.version", "gems", "nickname", "seasonPass"}));

    const auto profileBytes = Nrbf::Write(WithLaterMembers(FullProfile().ToValue()));
    EXPECT_EQ(DecodeRecord<UserDataModel>(profileBytes), FullProfile());
    EXPECT_EQ(DecodeRecord<LocalNotificationModel>(Nrbf::Write(WithLaterMembers(SampleReminders().ToValue()))),
              SampleReminders());
}

// An unknown member is still read under the reader's limits, and a known one of the wrong
// kind is still damage, whatever else the record carries.
TEST(RecordSchema, UnknownMembersStayBounded) {
    const std::vector<HostileCase> cases = {
        {"unknown member nested too deeply",
         [](StreamBuilder& s) {
             s.B(5).I(1).S("UserDataModel").I(1).S("gems").B(2).I(2);
             for (int i = 0; i < 40; ++i) s.B(5).I(100 + i).S("Gem").I(1).S("inner").B(2).I(2);
         },
         "nested too deeply"},
        {"unknown member with a huge array",
         [](StreamBuilder& s) { s.B(5).I(1).S("UserDataModel").I(1).S("gems").B(7).B(8).I(2).B(15).I(3).I(0x7fffffff).B(8); },
         "exceeds the bytes left"},
        {"known member of the wrong kind after an unknown one",
         [](StreamBuilder& s) {
             // Both members are declared primitive, gems as 8 (Int32) and coin as 9 (Int64). The
             // values are then 5 for gems and eight bytes, written as 5 and 0, for coin. The
             // reader has to step over gems correctly to reach the bad one.
             s.B(5).I(1).S("UserDataModel").I(2).S("gems").S("coin").B(0).B(0).B(8).B(9).I(2).I(5).I(5).I(0);
         },
         "coin is not Int32"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRejected(c.body, c.expectedFragment, [](const std::vector<std::uint8_t>& b) { DecodeRecord<UserDataModel>(b); });
    }
}

TEST(RecordSchema, JsonRoundTripsEveryRecord) {
    const auto check = [](const Nrbf::Value& tree, const char* cls, const std::vector<std::uint8_t>& bytes) {
        const auto json = RecordSchema::ToJson(tree);
        // Comparing encoded bytes is stricter than comparing models, since a changed order or type
        // of members would show too. The class name is passed in beside the JSON.
        EXPECT_EQ(Nrbf::Write(RecordSchema::FromJson(json, cls)), bytes) << json.dump();
    };
    check(FullProfile().ToValue(), "UserDataModel", EncodeRecord(FullProfile()));
    check(SampleSaveGame().ToValue(), "SaveGameModel", EncodeRecord(SampleSaveGame()));
    check(SampleReminders().ToValue(), "LocalNotificationModel", EncodeRecord(SampleReminders()));
    const auto json = RecordSchema::ToJson(SampleSaveGame().ToValue());
    // A null array has to stay null in the JSON; an empty one would be encoded differently.
    EXPECT_TRUE(json["listGroup"]["groupsInfo"][2]["groupArr"].is_null());
    EXPECT_EQ(json["holderArr"]["rows"][3]["cols"][4], -2);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
