// What the game keeps in its data directory against a hostile directory: a record or the
// settings that this run may not open is left byte for byte, and the player is told once; links
// planted at every path the game writes lead no byte outside the directory. Each run is a child,
// so what one run holds (the shared stores, a held write) ends with it; a file of mode 000 is
// only out of reach without root, so the child gives root up for an unprivileged user first.
#include <grp.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "SimFixture.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/RecordJournal.h"
#include "engine/BoundedChild.h"
#include "game/GameWiring.h"
#include "platform/engine/Settings.h"
#include "platform/services/FileEventServices.h"
#include "platform/services/FileNotificationService.h"
#include "ui/popups/NotiToast.h"
#include "ui/popups/PopupManager.h"

namespace SimTests {
namespace {

namespace fs = std::filesystem;
using Brackle::Quillory::Main::NotiToast;
using Brackle::Quillory::Main::PopupManager;
using Brackle::Quillory::Main::PUType;
using Brackle::Quillory::Main::SaveGameManager;
using Brackle::Quillory::Main::UNREADABLE_NOTICE;
using Brackle::Quillory::Main::UserDataManager;

constexpr const char* REMINDER_STATS = "userAdvInformation.dat";
constexpr uid_t NOBODY = 65534;

// Every regular file of a directory tree by its path inside it, with its bytes.
std::map<std::string, std::string> Contents(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_symlink() || !e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[fs::relative(e.path(), dir).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

bool NoticeOnScreen() {
    if (!PopupManager::IsAlive()) return false;
    const PopupManager& popups = PopupManager::Instance();
    auto* toast = dynamic_cast<NotiToast*>(popups.GetCreated(PUType::NOTI_TOAST));
    const bool open = std::any_of(popups.activePUs.begin(), popups.activePUs.end(),
                                  [](const auto& p) { return p && p->Id() == PUType::NOTI_TOAST; });
    return open && toast->txtNotiInfo && toast->txtNotiInfo->text == UNREADABLE_NOTICE;
}

// A short game: the start, a few drops, a pause of an hour, more play and a quit. 0 when the
// notice came once (1: not at the start, 2: again later), 3 for a game that did not run.
int PlayAShortGame(const std::string& dir, bool expectNotice) {
    InProcessSim sim(dir, 7);
    if (!sim.Send({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}}).value("ok", false)) return 3;
    sim.Send({{"cmd", "advance"}, {"seconds", 0.5}});
    if (NoticeOnScreen() != expectNotice) return 1;
    sim.Send({{"cmd", "advance"}, {"seconds", 3}});
    for (int move = 0; move < 3; ++move) {
        const json s = sim.State();
        const auto drop = ChooseDrop(s);
        if (drop) sim.Send(DropCommand(*drop));
        sim.Send({{"cmd", "advance"}, {"seconds", 1}});
        if (NoticeOnScreen()) return 2;
    }
    sim.Send({{"cmd", "pause"}, {"seconds", 3600}});
    sim.Send({{"cmd", "advance"}, {"seconds", 1}});
    if (NoticeOnScreen()) return 2;
    return sim.Send({{"cmd", "quit"}}).value("ok", false) ? 0 : 3;
}

// In a child with a time limit; an exception there must not run the rest of the test twice.
QuilloryTest::ChildOutcome InChild(const std::function<int()>& body) {
    return QuilloryTest::RunInChild(
        [&] {
            try {
                return body();
            } catch (const std::exception&) {
                return 9;
            }
        },
        std::chrono::seconds(90));
}

// Gives root up, as the player's own account would run the game: mode 000 then means "no".
bool DropRoot(const std::string& dir) {
    if (::geteuid() != 0) return true;
    return ::chmod(dir.c_str(), 0777) == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0;
}

class KeptFiles : public ::testing::Test {
protected:
    // A data directory a first run filled: profile, saved game, settings, reminder statistics.
    std::string Played() {
        const std::string dir = ScratchDir("_played");
        const auto run = InChild([&] { return PlayAShortGame(dir, false); });
        EXPECT_TRUE(run.exited && run.code == 0) << "the first run: " << run.code;
        for (const char* name : {UserDataManager::FILE_NAME, SaveGameManager::FILE_NAME,
                                 Brackle::Engine::PlayerPrefs::FILE_NAME, REMINDER_STATS})
            EXPECT_TRUE(fs::is_regular_file(dir + "/" + name)) << name;
        return dir;
    }
};

TEST_F(KeptFiles, AFileThisRunCannotOpenIsLeftByteForByteAndThePlayerIsToldOnce) {
    const std::string played = Played();
    const struct {
        const char* name;
        std::string file;
        bool directory;  // false: mode 000
    } cases[] = {
        {"a profile of mode 000", UserDataManager::FILE_NAME, false},
        {"a saved game of mode 000", SaveGameManager::FILE_NAME, false},
        {"settings of mode 000", Brackle::Engine::PlayerPrefs::FILE_NAME, false},
        {"reminder statistics of mode 000", REMINDER_STATS, false},
        {"a directory in the profile's place", UserDataManager::FILE_NAME, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = ScratchDir(std::string("_") + c.file + (c.directory ? "_dir" : "_000"));
        fs::copy(played, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string path = dir + "/" + c.file;
        if (c.directory) {
            fs::remove(path);
            fs::create_directory(path);
            std::ofstream(path + "/inside") << "whoever put this here";
        } else {
            ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        }
        auto before = Contents(dir);
        const auto run = InChild([&] { return DropRoot(dir) ? PlayAShortGame(dir, true) : 4; });
        EXPECT_TRUE(run.exited) << "the run hung or crashed";
        EXPECT_EQ(run.code, 0) << "1: no notice at the start, 2: told again, 3: no game, 4: cannot give root up, 9: an exception";
        if (!c.directory) {
            EXPECT_EQ(fs::status(path).permissions(), fs::perms::none) << "its mode was changed";
        }
        ::chmod(path.c_str(), c.directory ? 0755 : 0644);
        auto after = Contents(dir);
        // The event logs grow in every run and the reminders are scheduled anew: no kept files.
        for (auto* files : {&before, &after})
            for (const char* log : {Brackle::Engine::ANALYTICS_FILE_NAME, Brackle::Engine::ATTRIBUTION_FILE_NAME,
                                    Brackle::Engine::FileNotificationService::FILE_NAME})
                files->erase(log);
        EXPECT_EQ(after, before) << "a kept file was written";
        EXPECT_FALSE(fs::exists(path + ".damaged")) << "taken for damage";
    }
}

TEST_F(KeptFiles, LinksAtEveryWrittenPathLeadNoByteOutside) {
    const std::string played = Played();
    const std::string dir = ScratchDir("_links"), outside = ScratchDir("_outside");
    fs::copy(played, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(outside + "/victim") << "not the game's";
    std::vector<std::string> written = {Brackle::Engine::ANALYTICS_FILE_NAME,
                                        Brackle::Engine::ATTRIBUTION_FILE_NAME,
                                        Brackle::Quillory::Main::RecordJournal::FILE_NAME,
                                        Brackle::Engine::FileNotificationService::FILE_NAME};
    // A kept file is replaced by a rename, which replaces a link in its place, never its target;
    // a link there is no record, and is read as none.
    for (const char* kept : {UserDataManager::FILE_NAME, SaveGameManager::FILE_NAME,
                             Brackle::Engine::PlayerPrefs::FILE_NAME, REMINDER_STATS}) {
        written.push_back(kept);
        written.push_back(std::string(kept) + ".tmp");
    }
    written.push_back(std::string(Brackle::Engine::FileNotificationService::FILE_NAME) + ".tmp");
    // Half of them lead to a file outside, half dangle to a name outside that must not appear.
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string at = dir + "/" + written[i];
        fs::remove(at);
        fs::create_symlink(i % 2 ? outside + "/victim" : outside + "/made-" + std::to_string(i), at);
    }
    const auto before = Contents(outside);
    const auto run = InChild([&] { return PlayAShortGame(dir, false); });
    EXPECT_TRUE(run.exited && run.code == 0) << run.code;
    EXPECT_EQ(Contents(outside), before) << "a write went outside the data directory";
    // The events still went somewhere: to the directory's own logs.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/" + Brackle::Engine::ANALYTICS_FILE_NAME)));
}

}  // namespace
}  // namespace SimTests
