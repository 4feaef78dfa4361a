// quillory-lab: plays many bot games per tuning on the match model, in parallel, and writes
// per-game rows, statistics and a report comparing the tunings.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/GameRow.h"
#include "lab/Play.h"
#include "lab/Report.h"
#include "lab/Runner.h"
#include "lab/Shard.h"
#include "lab/Variant.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/JsonLimits.h"

namespace {

using namespace Brackle::Quillory::Lab;
namespace fs = std::filesystem;

// The defaults and ranges quoted here are typed by hand: the defaults repeat RunOptions and the
// ranges repeat the checks in ParseRun, so a change there needs the same change in this text.
constexpr const char* USAGE =
    "usage: quillory-lab run --variant NAME=FILE [--variant NAME=FILE ...] [options]\n"
    "       quillory-lab merge --out DIR SHARD_DIR [SHARD_DIR ...]\n"
    "\n"
    "run plays every variant on the same seeds and writes DIR/games.csv, DIR/games.jsonl,\n"
    "DIR/run.json and DIR/report.html (pictures in DIR/plots). The first variant is the\n"
    "baseline the others are compared with. A variant file is a JSON object of remote values.\n"
    "  --variant NAME=FILE   a tuning to play (repeatable)\n"
    "  --games N             games per variant (default 1000)\n"
    "  --bot random|greedy|human   who plays (default greedy)\n"
    "  --out DIR             where the outputs go (default lab-out)\n"
    "  --jobs N              worker threads (default: every core)\n"
    "  --seed S              seed of the first game (default 1)\n"
    "  --shard I/N           play only slice I of N of the games; join the slices with merge\n"
    "  --ad-rate R           share of offered rewarded ads the bot watches (default 0.3)\n"
    "  --mistake-rate R      human bot: share of moves made without looking (default 0.15)\n"
    "  --match-number N      the player's game count, which picks the band list (default 10)\n"
    "  --prev-score P        the player's previous score, likewise (default 500)\n"
    "  --session-moves N     drops made in the app session before each game; the forced-ad\n"
    "                        rules count them (default 100)\n"
    "  --quiet               no progress bar\n"
    "merge joins the outputs of all N shards of one run into the same outputs as the whole run.\n";

// ParseRun fills this from the command line. The initial values are the defaults for options that
// are not given, and Run copies most of them into RunInfo, from which the manifest is written.
struct RunOptions {
    std::vector<std::string> variantArgs;
    int games = 1000;
    std::string bot = "greedy";
    std::string out = "lab-out";
    // Zero means "not given": --jobs itself refuses 0, and ParseRun replaces a remaining 0 with
    // the number of cores.
    int jobs = 0;
    std::uint64_t seed = 1;
    Shard shard;
    double adRate = 0.3;
    double mistakeRate = 0.15;
    int matchNumber = 10;
    int prevScore = 500;
    int sessionMoves = 100;
    bool quiet = false;
};

// Returns false so that a check can report and refuse in one statement. Functions that return an
// exit code write "return Fail(...), 2", where the comma drops the false and gives the code.
bool Fail(const std::string& message) {
    std::cerr << "quillory-lab: " << message << "\n";
    return false;
}

// The whole text must be the number: for "12x" from_chars stops at the x, so end falls short of
// the text's end and the text is refused. A leading plus, a space, an empty text and a value too
// large for T are refused as well, and so is "-1" when T is unsigned, as for the seed.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The number must use up the text: after "0.3" the stream is at its end, while "0.3x" leaves the x
// unread and is refused. The out value may already be overwritten on refusal, as "1.5" is read
// before the range check, so a caller must not go on with it.
bool ParseRate(const std::string& text, double& out) {
    std::istringstream s(text);
    s >> out;
    return s && s.eof() && out >= 0 && out <= 1;
}

// Starts at 2 because argv[1] is the command word. When it returns false the reason has already
// been printed. A repeated option overwrites the earlier value, except --variant, which adds to
// the list in the order given; the first one becomes the baseline.
bool ParseRun(int argc, char** argv, RunOptions& o) {
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. The value is
        // taken as it stands, even if it begins with two dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return Fail(a + " needs a value");
            v = argv[++i];
            return true;
        };
        std::string v;
        // Handled before a value is fetched, because it is the one option without one; the options
        // below can all rely on v being filled.
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        if (a.rfind("--", 0) != 0) return Fail("unknown argument " + a);
        if (!value(v)) return false;
        if (a == "--variant") o.variantArgs.push_back(v);
        else if (a == "--games") {
            if (!ParseNumber(v, o.games) || o.games < 1 || o.games > 10'000'000)
                return Fail("--games wants a whole number from 1 to 10000000");
        } else if (a == "--bot") {
            // The text is kept rather than the parsed kind, since the manifest records it. Run
            // parses it again and dereferences the result unchecked, which holds only because of
            // this test.
            if (!ParseBotKind(v)) return Fail("--bot wants random, greedy or human");
            o.bot = v;
        } else if (a == "--out") o.out = v;
        else if (a == "--jobs") {
            if (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 1024) return Fail("--jobs wants 1 to 1024");
        } else if (a == "--seed") {
            if (!ParseNumber(v, o.seed)) return Fail("--seed wants a whole number from 0 up");
        } else if (a == "--shard") {
            auto s = ParseShard(v);
            if (!s) return Fail("--shard wants I/N with 1 <= I <= N");
            o.shard = *s;
        } else if (a == "--ad-rate") {
            if (!ParseRate(v, o.adRate)) return Fail("--ad-rate wants a number from 0 to 1");
        } else if (a == "--match-number") {
            if (!ParseNumber(v, o.matchNumber) || o.matchNumber < 1) return Fail("--match-number wants 1 or more");
        } else if (a == "--prev-score") {
            if (!ParseNumber(v, o.prevScore) || o.prevScore < 0) return Fail("--prev-score wants 0 or more");
        } else if (a == "--session-moves") {
            if (!ParseNumber(v, o.sessionMoves) || o.sessionMoves < 0) return Fail("--session-moves wants 0 or more");
        } else if (a == "--mistake-rate") {
            if (!ParseRate(v, o.mistakeRate)) return Fail("--mistake-rate wants a number from 0 to 1");
        } else return Fail("unknown option " + a);
    }
    if (o.variantArgs.empty()) return Fail("run needs at least one --variant NAME=FILE");
    // hardware_concurrency may return 0 when the number of cores is unknown, so at least one
    // worker is asked for.
    if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return true;
}

// Minutes and seconds, rounded to the nearest second: 75.4 gives "1:15". Minutes are not carried
// into hours, so 3700 gives "61:40", and a negative time counts as zero.
std::string Clock(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

// Switches units at a million: 2500000 gives "2.50 M" and 45300 gives "45 k". Below that
// everything is shown in thousands, so 400 a second reads "0 k".
std::string Rate(double perSecond) {
    char buf[32];
    if (perSecond >= 1e6) std::snprintf(buf, sizeof buf, "%.2f M", perSecond / 1e6);
    else std::snprintf(buf, sizeof buf, "%.0f k", perSecond / 1e3);
    return buf;
}

// One line, redrawn in place: games done, a bar, moves per second and the time left.
void DrawProgress(const RunProgress& p) {
    constexpr int WIDTH = 30;
    // With 250 of 1000 games done the share is 0.25, and 0.25 * 30 = 7.5 is cut to 7 filled cells
    // and 23 dots. A run with no games counts as complete, which also avoids dividing by zero.
    const double share = p.total ? static_cast<double>(p.done) / p.total : 1;
    const int filled = static_cast<int>(share * WIDTH);
    // Assumes the remaining games take as long as the finished ones on average: 250 games in 10 s
    // leave 750 games, so 30 s. Before the first game is done there is no average and 0 is shown.
    const double left = p.done ? p.seconds / p.done * (p.total - p.done) : 0;
    // The carriage return goes back to the start of the line, and the two spaces at the end cover
    // leftovers when the text gets shorter. No newline is written, so Run has to end the line
    // before anything else is printed.
    std::fprintf(stderr, "\r%7d/%d games [%s%s] %s moves/s, %s left  ", p.done, p.total,
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(WIDTH - filled), '.').c_str(),
                 Rate(p.seconds > 0 ? static_cast<double>(p.moves) / p.seconds : 0).c_str(), Clock(left).c_str());
    std::fflush(stderr);
}

// Merge compares these objects whole, apart from "shard", to decide whether directories belong to
// one run. A value that can differ between shards of the same run, such as a time or the worker
// count, would therefore make them impossible to merge. The files list must run parallel to
// run.variants, as both are read with the same index.
nlohmann::ordered_json Manifest(const RunInfo& run, const std::vector<std::string>& files, Shard shard) {
    nlohmann::ordered_json j;
    j["bot"] = run.bot;
    j["games"] = run.games;
    j["seed"] = run.seed;
    j["ad_rate"] = run.adRate;
    j["mistake_rate"] = run.mistakeRate;
    j["match_number"] = run.matchNumber;
    j["prev_score"] = run.prevScore;
    j["session_moves"] = run.sessionMoves;
    j["shard"] = std::to_string(shard.index) + "/" + std::to_string(shard.count);
    j["variants"] = nlohmann::ordered_json::array();
    for (std::size_t v = 0; v < run.variants.size(); ++v)
        j["variants"].push_back({{"name", run.variants[v]}, {"file", files[v]}, {"text", run.variantTexts[v]}});
    return j;
}

// Rows in variant order, then seed order: the order of the whole run, however it was played.
void SortRows(const RunInfo& run, std::vector<GameRow>& rows) {
    // The rank is the variant's place in the run's list, not its alphabetical place. A name that
    // is not in the list gets end() and sorts last.
    auto rank = [&](const GameRow& r) { return std::find(run.variants.begin(), run.variants.end(), r.variant); };
    std::stable_sort(rows.begin(), rows.end(), [&](const GameRow& a, const GameRow& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.seed < b.seed;
    });
}

// Run and Merge both finish here, so a merged run gets the same set of outputs. The rows and the
// manifest are written before the comparison and the report, so they are already on disk if the
// report fails. The results are handed back for PrintSummary.
bool WriteOutputs(const std::string& out, const RunInfo& run, const std::vector<std::string>& files, Shard shard,
                  const std::vector<GameRow>& rows, std::vector<MeasureResult>& results) {
    std::error_code ec;
    fs::create_directories(out, ec);
    // The error code is tested rather than the return value, because create_directories also
    // returns false when the directory already exists, which is fine here.
    if (ec) return Fail("cannot make " + out + ": " + ec.message());
    // Both texts are built whole in memory, so each file can be handed over in a single write.
    // Merge reads the JSON lines back; the CSV is not read again here.
    std::string csv = std::string(CsvHeader()) + "\n", jsonl;
    for (const auto& r : rows) {
        csv += CsvLine(r) + "\n";
        jsonl += JsonLine(r) + "\n";
    }
    using Brackle::Engine::AtomicWriteFile;
    if (!AtomicWriteFile(out + "/games.csv", csv) || !AtomicWriteFile(out + "/games.jsonl", jsonl) ||
        !AtomicWriteFile(out + "/run.json", Manifest(run, files, shard).dump(2) + "\n"))
        return Fail("cannot write the game rows to " + out);
    results = Compare(run, rows);
    std::string warning, error;
    if (!WriteReport(out, run, rows, results, warning, error)) return Fail(error);
    // A warning is only passed on: the outputs still count as written.
    if (!warning.empty()) std::cerr << "quillory-lab: " << warning << "\n";
    return true;
}

// One column per variant, so the spreads of each result must be in the order of run.variants for
// the figures to stand under the right name. The verdicts of the comparisons follow the table, one
// a line.
void PrintSummary(const RunInfo& run, const std::vector<MeasureResult>& results, const std::string& out) {
    std::printf("%-24s", "");
    for (const auto& v : run.variants) std::printf(" %14s", v.c_str());
    std::printf("\n");
    for (const auto& r : results) {
        // Pads and cuts the title to 24 characters, the width of the empty heading cell above, so
        // that a long title cannot push the columns out of line.
        std::printf("%-24.24s", r.info.title);
        for (const auto& s : r.spreads) {
            char cell[64];
            // A median of 12.34 with percentiles 3 and 40 becomes "12.3 [3-40]".
            std::snprintf(cell, sizeof cell, "%.1f [%.0f-%.0f]", s.median, s.p10, s.p90);
            std::printf(" %14s", cell);
        }
        std::printf("\n");
    }
    std::printf("(median [p10-p90] per game)\n");
    for (const auto& r : results)
        for (const auto& vs : r.versus) std::printf("%s: %s\n", r.info.title, vs.verdict.c_str());
    std::printf("report: %s/report.html\n", out.c_str());
}

// Returns 2 when the command line or a variant file is refused, 1 when a game or the writing of
// the outputs fails, and 0 otherwise. Jobs are numbered variant by variant, and each variant's
// block covers the same games.
int Run(int argc, char** argv) {
    RunOptions o;
    if (!ParseRun(argc, argv, o)) return 2;
    // Every variant is read, and refused if damaged, before any game is played.
    std::vector<Variant> variants;
    for (const auto& arg : o.variantArgs) {
        std::string error;
        auto v = LoadVariant(arg, error);
        if (!v) return Fail(error + "; no game was played"), 2;
        // Names must differ because a row refers to its variant by name alone; SortRows would give
        // both the rank of the first.
        for (const auto& w : variants)
            if (w.name == v->name) return Fail("variant name " + v->name + " is given twice"), 2;
        if (!v->values.Difficulties().empty() || !v->values.EasyDifficulties().empty() ||
            !v->values.HardDifficulties().empty())
            std::cerr << "quillory-lab: note: variant " << v->name
                      << " sets a remote band list; the game plays its authored band lists, so the lab does too\n";
        variants.push_back(std::move(*v));
    }
    RunInfo run;
    run.bot = o.bot;
    run.games = o.games;
    run.seed = o.seed;
    run.adRate = o.adRate;
    run.mistakeRate = o.mistakeRate;
    run.matchNumber = o.matchNumber;
    run.prevScore = o.prevScore;
    run.sessionMoves = o.sessionMoves;
    // Kept in step with run.variants: Manifest pairs the two by index.
    std::vector<std::string> files;
    for (const auto& v : variants) {
        run.variants.push_back(v.name);
        run.variantTexts.push_back(v.text);
        files.push_back(v.path);
    }
    const GameRange range = ShardRange(o.games, o.shard);
    const int perVariant = range.Count();
    const int jobs = perVariant * static_cast<int>(variants.size());
    // The fields are filled by position, and several neighbours share a type, so a changed order
    // in BotSettings would still compile while swapping, say, the two rates.
    const BotSettings bot{*ParseBotKind(o.bot), o.adRate, o.mistakeRate, o.matchNumber, o.prevScore, o.sessionMoves};
    // Only on a terminal; in a redirected log each redraw would pile up as more text.
    const bool bar = !o.quiet && ::isatty(STDERR_FILENO);
    const auto started = std::chrono::steady_clock::now();
    std::uint64_t totalMoves = 0;
    std::vector<GameRow> rows;
    try {
        rows = RunJobs<GameRow>(
            jobs, o.jobs,
            [&] {
                // Each call of the outer lambda builds a task that owns its GamePlayer, so tasks
                // share no player. The other captures are references to locals that are only read
                // while the games run.
                return [&, player = GamePlayer(variants, bot)](int job, std::uint64_t& moves) mutable {
                    // With 250 games per variant, job 260 is variant 1 and game 10 of the slice,
                    // while job 10 is the same game for variant 0. Both get the same seed, which
                    // is what makes the variants comparable. The max keeps the divisor above zero
                    // for an empty slice.
                    const auto v = static_cast<std::size_t>(job / std::max(perVariant, 1));
                    const std::uint64_t game = static_cast<std::uint64_t>(range.begin + job % std::max(perVariant, 1));
                    return player.Play(v, o.seed + game, moves);
                };
            },
            [&](const RunProgress& p) {
                // Needed even without a bar: the closing summary takes its move count from the
                // last progress call.
                totalMoves = p.moves;
                if (bar) DrawProgress(p);
            });
    } catch (const std::exception& e) {
        // Ends the progress line, so the error does not land behind it.
        if (bar) std::fputc('\n', stderr);
        return Fail(std::string("a game failed: ") + e.what()), 1;
    }
    if (bar) std::fputc('\n', stderr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<MeasureResult> results;
    if (!WriteOutputs(o.out, run, files, o.shard, rows, results)) return 1;
    std::printf("%d games (%d per variant%s) in %.1f s on %d workers: %llu moves, %s moves/s\n", jobs, perVariant,
                o.shard.count > 1 ? (", shard " + std::to_string(o.shard.index) + "/" + std::to_string(o.shard.count)).c_str()
                                  : "",
                seconds, o.jobs, static_cast<unsigned long long>(totalMoves),
                Rate(seconds > 0 ? static_cast<double>(totalMoves) / seconds : 0).c_str());
    PrintSummary(run, results, o.out);
    return 0;
}

// Checks the presence and type of the entries Merge reads without a fallback. The remaining
// settings may be absent, since Merge gives defaults for them.
std::optional<nlohmann::ordered_json> ReadManifest(const std::string& dir, std::string& error) {
    const auto read = Brackle::Engine::ReadRegularFile(dir + "/run.json", Brackle::Engine::MAX_JSON_DOCUMENT_BYTES * 8);
    if (read.status != Brackle::Engine::ReadStatus::Ok) {
        error = dir + "/run.json cannot be read";
        return std::nullopt;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
    // catches together with a wrong shape.
    auto j = nlohmann::ordered_json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("shard") || !j["shard"].is_string() ||
        !j.contains("variants") || !j["variants"].is_array() || !j.contains("games") ||
        !j["games"].is_number_integer() || !j.contains("seed") || !j["seed"].is_number_unsigned() ||
        !j.contains("bot") || !j["bot"].is_string()) {
        error = dir + "/run.json is not a lab run description";
        return std::nullopt;
    }
    return j;
}

// Takes the settings from the shards' manifests, never from the command line. Each directory is
// checked against the first and its rows are counted, then the set of shards is checked for gaps;
// nothing is written until all of that has passed. Refused input returns 2, failed output 1.
int Merge(int argc, char** argv) {
    std::string out;
    std::vector<std::string> dirs;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a.rfind("--", 0) == 0) return Fail("unknown option " + a), 2;
        else dirs.push_back(a);
    }
    if (out.empty() || dirs.empty()) return Fail("merge needs --out DIR and the shard directories"), 2;
    std::optional<nlohmann::ordered_json> first;
    std::map<int, std::string> byShard;
    int count = 0;
    std::vector<GameRow> rows;
    for (const auto& dir : dirs) {
        std::string error;
        auto m = ReadManifest(dir, error);
        if (!m) return Fail(error), 2;
        const auto shard = ParseShard((*m)["shard"].get<std::string>());
        if (!shard) return Fail(dir + "/run.json has no valid shard"), 2;
        nlohmann::ordered_json same = *m;
        // The shard entry is the one thing that may differ, so it is removed before the
        // comparison; its count is compared separately below.
        same.erase("shard");
        if (!first) {
            first = same;
            count = shard->count;
        } else if (same != *first) {
            return Fail(dir + " is a shard of another run (its settings or variants differ)"), 2;
        }
        if (shard->count != count) return Fail(dir + " is shard " + (*m)["shard"].get<std::string>() + " of another split"), 2;
        // emplace reports false when the index is already present, which would otherwise put the
        // same games in twice.
        if (!byShard.emplace(shard->index, dir).second) return Fail("shard " + std::to_string(shard->index) + " is given twice"), 2;
        const auto read = Brackle::Engine::ReadRegularFile(dir + "/games.jsonl", std::size_t{1} << 34);
        if (read.status != Brackle::Engine::ReadStatus::Ok) return Fail(dir + "/games.jsonl cannot be read"), 2;
        std::string text(read.bytes.begin(), read.bytes.end());
        std::istringstream lines(text);
        std::string line;
        int n = 0, lineNo = 0;
        while (std::getline(lines, line)) {
            // Blank lines count towards the line number, so the message points at the right place
            // in the file, but not towards n.
            ++lineNo;
            if (line.empty()) continue;
            auto row = ParseJsonLine(line, error);
            if (!row) return Fail(dir + "/games.jsonl line " + std::to_string(lineNo) + ": " + error), 2;
            rows.push_back(std::move(*row));
            ++n;
        }
        // A slice of 250 games with two variants must hold 500 rows; a file that was cut short or
        // has extra rows is refused here.
        const int expected = ShardRange((*first)["games"].get<int>(), *shard).Count() *
                             static_cast<int>((*first)["variants"].size());
        if (n != expected)
            return Fail(dir + " holds " + std::to_string(n) + " games, its shard should hold " + std::to_string(expected)), 2;
    }
    for (int i = 1; i <= count; ++i)
        if (!byShard.count(i))
            return Fail("shard " + std::to_string(i) + "/" + std::to_string(count) + " is missing"), 2;
    RunInfo run;
    run.bot = (*first)["bot"].get<std::string>();
    run.games = (*first)["games"].get<int>();
    run.seed = (*first)["seed"].get<std::uint64_t>();
    run.adRate = (*first).value("ad_rate", 0.0);
    run.mistakeRate = (*first).value("mistake_rate", 0.0);
    run.matchNumber = (*first).value("match_number", 0);
    run.prevScore = (*first).value("prev_score", 0);
    run.sessionMoves = (*first).value("session_moves", 0);
    std::vector<std::string> files;
    for (const auto& v : (*first)["variants"]) {
        run.variants.push_back(v.value("name", ""));
        run.variantTexts.push_back(v.value("text", ""));
        files.push_back(v.value("file", ""));
    }
    // The rows were collected one shard after another, so each variant's games are still in
    // separate pieces until this puts them together.
    SortRows(run, rows);
    std::vector<MeasureResult> results;
    // The merged result is recorded as shard 1/1, like a run that was never split.
    if (!WriteOutputs(out, run, files, Shard{1, 1}, rows, results)) return 1;
    std::printf("merged %d shards: %zu games\n", count, rows.size());
    PrintSummary(run, results, out);
    return 0;
}

}  // namespace

// Help that was asked for goes to standard output with status 0. A missing or unknown command
// prints the same text to the error stream and returns 2.
int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "run") return Run(argc, argv);
    if (cmd == "merge") return Merge(argc, argv);
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    std::fputs(USAGE, stderr);
    return 2;
}
