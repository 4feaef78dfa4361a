// Profile operations: what each changes, which events it raises, how often it writes.
#include <gtest/gtest.h>

#include <functional>

#include "FaultyFileOps.h"
#include "RecordTestUtil.h"
#include "data/UserDataManager.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Testing;

// One row of the table. The before hook shapes the live record, op runs one manager call, and
// expect makes the same change on a copy. The whole record is compared afterwards, so a row also
// fails when its op touches a field that expect leaves out.
struct OpCase {
    const char* name;
    std::function<void(UserDataModel&)> before;
    std::function<void(UserDataManager&)> op;
    std::function<void(UserDataModel&)> expect;  // applied to a copy of the record before
    // Compared with the number of file renames during op, so 0 means that the call changes the
    // record in memory only, as SetMoveCount and ChangeRotateTut do.
    int saves;
    int rotateEvents;
    std::vector<int> coinEvents;
    // Rows that leave this out check that the counter stays 0. The two rows that set it (5 and 10)
    // expect no immediate rotate event, although rotateItem itself has already grown.
    int tempRotateClaimed = 0;
};

TEST(UserDataManager, OperationsChangeRaiseAndSave) {
    const auto none = [](UserDataModel&) {};
    // The tail of a row reads saves, rotate events, coin events, claimed rotations: "1, 0, {}, 5"
    // is one save, no event of either kind and 5 claimed.
    const std::vector<OpCase> cases = {
        {"RotateChangeAmount with animation", none, [](auto& m) { m.RotateChangeAmount(5, true); },
         [](auto& d) { d.rotateItem += 5; }, 1, 0, {}, 5},
        {"RotateChangeAmount without animation", none, [](auto& m) { m.RotateChangeAmount(-2, false); },
         [](auto& d) { d.rotateItem -= 2; }, 1, 1, {}},
        {"CoinAmountChange", none, [](auto& m) { m.CoinAmountChange(30); }, [](auto& d) { d.coin += 30; }, 1, 0, {30}},
        {"CoinAndRotateAmountChange", none, [](auto& m) { m.CoinAndRotateAmountChange(4, 2); },
         [](auto& d) {
             // Both amounts change in one call, and the row allows a single save for the pair, not
             // one for each.
             d.coin += 4;
             d.rotateItem += 2;
         },
         1, 1, {4}},
        {"SetStarCount", none, [](auto& m) { m.SetStarCount(11); }, [](auto& d) { d.starCount = 11; }, 1, 0, {}},
        {"SetStarCount with reward", none, [](auto& m) { m.SetStarCount(0, 3, 2, 7); },
         [](auto& d) {
             // The arguments 0, 3, 2, 7 are the star count, the box, the rotations and the coins.
             // The coins grow by 7, yet this row expects no coin event, only the rotate event.
             d.curStarBox = 3;
             d.starCount = 0;
             d.coin += 7;
             d.rotateItem += 2;
         },
         1, 1, {}},
        {"SetTutStep", none, [](auto& m) { m.SetTutStep(17); }, [](auto& d) { d.tutorialStep = 17; }, 1, 0, {}},
        {"SetMoveCount", none, [](auto& m) { m.SetMoveCount(88); }, [](auto& d) { d.moveCountTotal = 88; }, 0, 0, {}},
        {"SetupSound", none, [](auto& m) { m.SetupSound(false); }, [](auto& d) { d.isSfxOn = false; }, 1, 0, {}},
        {"SetupVibrate", none, [](auto& m) { m.SetupVibrate(false); }, [](auto& d) { d.isVibrateOn = false; }, 1, 0, {}},
        {"IncreaseGameover", none, [](auto& m) { m.IncreaseGameover(); }, [](auto& d) { d.gameoverCount += 1; }, 1, 0, {}},
        {"Rated", none, [](auto& m) { m.Rated(); }, [](auto& d) { d.isRated = true; }, 1, 0, {}},
        {"FinishMatch", none, [](auto& m) { m.FinishMatch(); }, [](auto& d) { d.matchCount += 1; }, 1, 0, {}},
        {"SetNewMatch", none, [](auto& m) { m.SetNewMatch(false); }, [](auto& d) { d.isNewMatch = false; }, 1, 0, {}},
        {"AddPlayTime", [](auto& d) { d.playTimeThisMatch = 10; }, [](auto& m) { m.AddPlayTime(25); },
         [](auto& d) { d.playTimeThisMatch = 35; }, 1, 0, {}},
        {"ResetPlayTime", [](auto& d) { d.playTimeThisMatch = 10; }, [](auto& m) { m.ResetPlayTime(); },
         [](auto& d) { d.playTimeThisMatch = 0; }, 1, 0, {}},
        {"ChangeRotateTut at 1", [](auto& d) { d.tutorialRotate = 1; }, [](auto& m) { m.ChangeRotateTut(-1); },
         [](auto& d) { d.tutorialRotate = 0; }, 0, 0, {}},
        {"ChangeRotateTut stays at 0", [](auto& d) { d.tutorialRotate = 0; }, [](auto& m) { m.ChangeRotateTut(1); },
         none, 0, 0, {}},
        {"SetDPI", none, [](auto& m) { m.SetDPI(401.25f); }, [](auto& d) { d.screenDPI = 401.25f; }, 1, 0, {}},
        {"SetMemory", none, [](auto& m) { m.SetMemory(2048); }, [](auto& d) { d.memory = 2048; }, 1, 0, {}},
        {"SetPrevScore", none, [](auto& m) { m.SetPrevScore(512); }, [](auto& d) { d.prevScore = 512; }, 1, 0, {}},
        {"SetRotateThisMatch", none, [](auto& m) { m.SetRotateThisMatch(8); }, [](auto& d) { d.thisMatchRotateAmount = 8; }, 1, 0, {}},
        {"addRotateTest", none, [](auto& m) { m.addRotateTest(); }, [](auto& d) { d.rotateItem += 10; }, 1, 0, {}, 10},
    };
    NullLogHandler quiet;
    Engine::Logger::Get().SetHandler(&quiet);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory and the file operations are declared before the manager, so they outlive
        // it: the manager holds a pointer to ops.
        ScratchDir dir;
        FaultyFileOps ops;
        UserDataManager m;
        // Path and file operations are set before Awake and Start, so that start-up already works
        // in the scratch directory.
        m.SetPersistentDataPath(dir.Dir());
        m.SetFileOps(&ops);
        m.Awake();
        m.Start();
        c.before(m.DataModel());
        // Copied after the before hook has run, so expect starts from the same state as op.
        UserDataModel expected = m.DataModel();
        c.expect(expected);
        int rotateEvents = 0;
        std::vector<int> coinEvents;
        const auto rotateConnection = m.OnChangeRotateImmediate.Connect([&] { ++rotateEvents; });
        const auto coinConnection = m.OnChangeCoin.Connect([&](int coin) { coinEvents.push_back(coin); });
        // Start-up may have written already, so only renames after this point count for the row.
        const int renamesBefore = ops.Renames();

        c.op(m);
        EXPECT_EQ(m.DataModel(), expected);
        EXPECT_EQ(ops.Renames() - renamesBefore, c.saves);
        EXPECT_EQ(rotateEvents, c.rotateEvents);
        EXPECT_EQ(coinEvents, c.coinEvents);
        EXPECT_EQ(m.tempRotateClaimed, c.tempRotateClaimed);
        // The file must hold the same record as memory. Rows without a save skip this, as the
        // change is not expected on disk.
        if (c.saves) {
            EXPECT_EQ(DecodeRecord<UserDataModel>(ReadBytes(dir.File("userDataVer56.dat"))), expected);
        }
    }
    // The handler is a local object, so the logger has to let go of it before the function
    // returns.
    Engine::Logger::Get().SetHandler(nullptr);
}

// Pins the border: step 10 is still too early, step 11 is the first that allows ads.
TEST(UserDataManager, AdsAfterTutorialStepTen) {
    UserDataManager m;
    m.OnInitData();
    m.DataModel().tutorialStep = 10;
    EXPECT_FALSE(m.IsCanLoadAdAfterTutorial());
    m.DataModel().tutorialStep = 11;
    EXPECT_TRUE(m.IsCanLoadAdAfterTutorial());
}

// The coins are changed first, so that the reset has something to undo. Comparing bytes with the
// golden file also pins the written format, which comparing decoded records would not.
TEST(UserDataManager, ResetDataRestoresDefaultsAndWrites) {
    NullLogHandler quiet;
    Engine::Logger::Get().SetHandler(&quiet);
    ScratchDir dir;
    UserDataManager m;
    m.SetPersistentDataPath(dir.Dir());
    m.Start();
    m.CoinAmountChange(40);
    m.ResetData();
    EXPECT_EQ(m.DataModel(), UserDataModel{});
    EXPECT_EQ(ReadBytes(dir.File("userDataVer56.dat")), ReadBytes(GoldenPath("profile_default.dat")));
    Engine::Logger::Get().SetHandler(nullptr);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
