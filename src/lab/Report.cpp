/*
 * Turns finished game rows into per-variant statistics and an HTML report with gnuplot pictures.
 * Compare groups the rows by variant, reads one number per game for each measure, and sets each
 * later variant against the first, which is the baseline. WriteReport takes those results together
 * with the same run and rows, writes the plot data and scripts under plots/, runs gnuplot if it is
 * there, and then builds the page with the SVGs placed inline. Variants are matched by position
 * throughout, so run.variants, the groups, the spreads and the plot columns must keep one order. A
 * lack of gnuplot only costs the pictures, while a failed file write ends the report.
 */
#include "lab/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lab/Random.h"
#include "platform/engine/FileOps.h"

namespace Brackle::Quillory::Lab {

// The table's order matters: Compare uses an entry's index as part of the random seed, so
// inserting or reordering entries changes the bootstrap figures of the measures that move. The
// first of each entry's words carries its own leading space or 's so that it can follow a variant
// name directly. The key is also the stem of the plot file names.
const std::vector<MeasureInfo>& Measures() {
    static const std::vector<MeasureInfo> measures = {
        {Measure::Score, "score", "Score", {" scores", "higher", "lower"}},
        {Measure::Moves, "moves", "Game length (moves)", {"'s games are", "longer", "shorter"}},
        {Measure::ForcedAds, "forced_ads", "Forced ads per game",
         {" shows", "more forced ads per game", "fewer forced ads per game"}},
        {Measure::RewardedAds, "rewarded_ads", "Rewarded ads per game",
         {" shows", "more rewarded ads per game", "fewer rewarded ads per game"}},
        {Measure::PlayMinutes, "play_minutes", "Play time (minutes)", {"'s games last", "longer", "shorter"}},
        {Measure::BandReached, "band_reached", "Difficulty band reached",
         {" reaches bands", "higher", "lower"}},
        {Measure::Releases, "releases", "Releasing moves", {" has", "more releasing moves", "fewer releasing moves"}},
        {Measure::RotationsUsed, "rotations_used", "Rotations used",
         {" uses", "more rotations", "fewer rotations"}},
    };
    return measures;
}

// Reads one game's value for a measure as a double, so counts and times go through the same
// statistics. Play time is turned from simulated seconds into minutes, so 90 becomes 1.5.
// Rotations used is a net figure, because the player takes one off again for a refunded turn.
double MeasureOf(const GameRow& r, Measure m) {
    switch (m) {
        case Measure::Score: return static_cast<double>(r.score);
        case Measure::Moves: return r.moves;
        case Measure::ForcedAds: return r.forcedAds;
        case Measure::RewardedAds: return r.rewardedAds;
        case Measure::PlayMinutes: return r.playSeconds / 60;
        case Measure::BandReached: return r.bandReached;
        case Measure::Releases: return r.releases;
        case Measure::RotationsUsed: return r.rotationsUsed;
    }
    // Reached only by a value outside the cases above; a new measure needs its own case or it
    // would count as 0 for every game.
    return 0;
}

// Groups rows by the position of their variant's name in run.variants. The result holds pointers
// into `rows`, so that vector must outlive it and must not grow meanwhile. A row whose name is not
// listed is left out, a variant without rows keeps an empty group, and if a name is listed twice
// the first position gets all its rows.
std::vector<std::vector<const GameRow*>> RowsByVariant(const RunInfo& run, const std::vector<GameRow>& rows) {
    std::vector<std::vector<const GameRow*>> by(run.variants.size());
    for (const auto& r : rows) {
        auto it = std::find(run.variants.begin(), run.variants.end(), r.variant);
        if (it != run.variants.end()) by[static_cast<std::size_t>(it - run.variants.begin())].push_back(&r);
    }
    return by;
}

namespace {

std::vector<double> Values(const std::vector<const GameRow*>& rows, Measure m) {
    std::vector<double> v;
    v.reserve(rows.size());
    for (const GameRow* r : rows) v.push_back(MeasureOf(*r, m));
    return v;
}

// Each statistic draws from a stream of its own, fixed by the run's seed, the measure and the
// variant, so the report does not depend on the order it is computed in.
std::uint64_t StatSeed(std::uint64_t runSeed, std::size_t measure, std::size_t variant, std::uint64_t kind) {
    // The measure and the variant are mixed into different bit patterns before the kind picks the
    // stream: measure 0 with variant 0 leaves the run's seed as it is, and variant 1 flips bit 20.
    // Changing this arithmetic changes the intervals reported for an old run.
    return StreamSeed(runSeed ^ (measure * 1315423911ull) ^ (variant << 20), kind);
}

}  // namespace

// Gives one result per entry of Measures(), in that order. Within a result, spreads[v] belongs to
// variant v, but versus[v - 1] does, because the baseline is not compared with itself. With a
// single variant `versus` stays empty, which WriteReport takes as the sign to leave out verdicts
// and comparison columns.
std::vector<MeasureResult> Compare(const RunInfo& run, const std::vector<GameRow>& rows) {
    const auto by = RowsByVariant(run, rows);
    std::vector<MeasureResult> out;
    for (std::size_t m = 0; m < Measures().size(); ++m) {
        MeasureResult res{Measures()[m], {}, {}};
        std::vector<std::vector<double>> values;
        for (std::size_t v = 0; v < by.size(); ++v) {
            values.push_back(Values(by[v], res.info.measure));
            // Kind 1 is the stream for spreads and kind 2 below the one for changes, so the two
            // resamplings of one variant do not share draws.
            res.spreads.push_back(Describe(values.back(), StatSeed(run.seed, m, v, 1)));
        }
        // Starts at 1 because values[0] is the baseline; all value lists were filled by the loop
        // above, so values[v] exists here.
        for (std::size_t v = 1; v < by.size(); ++v) {
            VersusBaseline vs;
            vs.variant = run.variants[v];
            vs.change = MeanChange(values[0], values[v], StatSeed(run.seed, m, v, 2));
            vs.test = MannWhitney(values[0], values[v]);
            vs.verdict = Verdict(vs.variant, res.info.words, vs.change, vs.test);
            res.versus.push_back(std::move(vs));
        }
        out.push_back(std::move(res));
    }
    return out;
}

namespace {

const char* const COLOURS[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#17becf"};

// The palette wraps round: with six colours, the seventh variant is drawn in the first one's
// colour again.
std::string Colour(std::size_t i) { return COLOURS[i % (sizeof COLOURS / sizeof COLOURS[0])]; }

// Prints with at most `decimals` places and drops trailing zeros: with two decimals, 2.50 becomes
// "2.5" and 3.00 becomes "3". The plot data, the scripts and the page all use it.
std::string Fmt(double v, int decimals = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Zeros are cut only behind a decimal point; without this test, 100 printed with no decimals
    // would shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.04 at one decimal prints as "-0.0" and is trimmed to "-0", which
    // would read oddly in a table.
    return s == "-0" ? "0" : s;
}

// Escapes text for element content and double-quoted attributes. It works byte by byte and passes
// other bytes through, so UTF-8 names survive. Markup built here, such as SpreadCell's, must not
// go through it, or the tags would show as text.
std::string Html(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Makes one single-quoted shell word. A quote inside closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Inside a single-quoted gnuplot string a quote is written twice. Unlike Quoted, this leaves out
// the surrounding quotes, which the scripts add themselves.
std::string GnuplotTitle(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out;
}

constexpr const char* TERMINAL = "set terminal svg size 640,360 font 'sans,11' background '#ffffff'\n";
// A target for the bin width rather than an exact count: whole-number data often gets fewer bins,
// and fractional data can get one more for the highest value.
constexpr int HISTOGRAM_BINS = 40;
constexpr int CDF_POINTS = 200;
constexpr int BAND_POINTS = 200;

struct Plot {
    std::string name;  // file stem under plots/
    std::string title;
};

// The output name is relative, so the script has to run from inside plots/. gnuplot's reset leaves
// the terminal and output alone, which is why both are set again for each picture. The '?'
// declared as missing is what CdfPlot and BandPlot write where they have no value.
std::string PlotHeader(const std::string& name, const std::string& title, const std::string& xlabel,
                       const std::string& ylabel) {
    // One gnuplot session draws every picture: each starts from gnuplot's defaults.
    return std::string("reset\n") + TERMINAL + "set output '" + name + ".svg'\nset title '" + GnuplotTitle(title) +
           "'\nset xlabel '" + GnuplotTitle(xlabel) + "'\nset ylabel '" + GnuplotTitle(ylabel) +
           "'\nset grid lc rgb '#dddddd'\nset key top right\nset datafile missing '?'\n";
}

// Every game on one value leaves gnuplot no range of its own.
std::string XRange(double lo, double hi) {
    // With lo below hi the empty string leaves the range to gnuplot. If both are 5, the axis is
    // set to run from 4 to 6.
    return lo < hi ? std::string() : "set xrange [" + Fmt(lo - 1, 3) + ":" + Fmt(hi + 1, 3) + "]\n";
}

// All variants share one set of bins, so their bars line up, and heights are percentages of each
// variant's own games, so groups of different sizes stay comparable. Each data line holds the
// bin's centre and then one column per variant.
void HistogramPlot(const RunInfo& run, const std::vector<std::vector<double>>& values, const MeasureInfo& info,
                   std::string& data, std::string& script) {
    // `any` makes the first value set both ends; otherwise the starting 0 would stretch the range
    // of data that lies far from it.
    double lo = 0, hi = 0;
    bool any = false;
    for (const auto& v : values)
        for (double x : v) {
            lo = any ? std::min(lo, x) : x;
            hi = any ? std::max(hi, x) : x;
            any = true;
        }
    const bool whole = std::all_of(values.begin(), values.end(), [](const auto& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return x == std::floor(x); });
    });
    // Whole numbers get a whole bin width, so that each bin covers equally many possible values
    // and no false gaps appear. For values from 0 to 99 the width is ceil(100 / 40) = 3, which
    // gives floor(99 / 3) + 1 = 34 bins.
    double width = (hi - lo) / HISTOGRAM_BINS;
    if (whole) width = std::max(1.0, std::ceil((hi - lo + 1) / HISTOGRAM_BINS));
    // Fractional values that are all equal give a width of 0, which the divisions below could not
    // take.
    if (width <= 0) width = 1;
    const int bins = std::max(1, static_cast<int>(std::floor((hi - lo) / width)) + 1);
    std::ostringstream d;
    for (int b = 0; b < bins; ++b) {
        // For whole numbers the centre is that of the integers in the bin: with lo 0 and width 3,
        // the first bin holds 0, 1 and 2 and is placed at 0 + 1.5 - 0.5 = 1.
        d << Fmt(lo + (b + 0.5) * width - (whole ? 0.5 : 0), 3);
        for (const auto& v : values) {
            std::size_t n = 0;
            // Counts by scanning every value again for each bin; the comparison adds 0 or 1. The
            // min keeps the index within the last bin.
            for (double x : v) n += std::min(bins - 1, static_cast<int>(std::floor((x - lo) / width))) == b;
            d << ' ' << Fmt(v.empty() ? 0 : 100.0 * static_cast<double>(n) / static_cast<double>(v.size()), 3);
        }
        d << '\n';
    }
    data = d.str();
    const std::string name = std::string(info.key) + "_hist";
    script = PlotHeader(name, info.title + std::string(": histogram"), info.title, "% of games") +
             XRange(lo, hi + (whole ? 0 : width)) + "set yrange [0:*]\nset boxwidth " + Fmt(width, 3) +
             " absolute\nset style fill transparent solid 0.35 border\n" + "plot ";
    // Column 1 is the bin centre, so variant v is in column v + 2.
    for (std::size_t v = 0; v < values.size(); ++v)
        script += std::string(v ? ", " : "") + "'" + name + ".dat' using 1:" + std::to_string(v + 2) +
                  " with boxes lc rgb '" + Colour(v) + "' title '" + GnuplotTitle(run.variants[v]) + "'";
    script += "\n";
}

// Writes one data block per variant, since each has its own x values, and the plot command picks a
// block by its index. For the values 1, 2, 2, 5 the points are (1, 0), (1, 0.25), (2, 0.75) and
// (5, 1); drawn as steps, the share holds until the next value.
void CdfPlot(const RunInfo& run, const std::vector<std::vector<double>>& values, const MeasureInfo& info,
             std::string& data, std::string& script) {
    std::ostringstream d;
    double lo = 0, hi = 0;
    for (std::size_t v = 0; v < values.size(); ++v) {
        std::vector<double> s = values[v];
        if (!s.empty()) {
            const auto [mn, mx] = std::minmax_element(s.begin(), s.end());
            lo = v ? std::min(lo, *mn) : *mn;
            hi = v ? std::max(hi, *mx) : *mx;
        }
        std::sort(s.begin(), s.end());
        // The line before already ended, so these two breaks leave two blank lines, which is how
        // gnuplot separates indexed blocks.
        if (v) d << "\n\n";
        // The share of games at or below the values at evenly spaced quantiles: the exact step
        // function where values repeat, at most CDF_POINTS steps where they do not.
        if (!s.empty()) d << Fmt(s.front(), 3) << " 0\n";
        double last = 0;
        for (int k = 0; k <= CDF_POINTS && !s.empty(); ++k) {
            const double x = s[static_cast<std::size_t>(
                std::lround(static_cast<double>(k) / CDF_POINTS * static_cast<double>(s.size() - 1)))];
            // Quantiles that land on the same value add one point only. The test of k keeps a
            // first value of 0, which would otherwise equal the starting `last`.
            if (k > 0 && x == last) continue;
            last = x;
            const auto atOrBelow = std::upper_bound(s.begin(), s.end(), x) - s.begin();
            d << Fmt(x, 3) << ' ' << Fmt(static_cast<double>(atOrBelow) / static_cast<double>(s.size()), 4) << '\n';
        }
        // A variant without games still gets a block, so the indexes of the variants after it stay
        // right.
        if (s.empty()) d << "? ?\n";
    }
    data = d.str();
    const std::string name = std::string(info.key) + "_cdf";
    script = PlotHeader(name, info.title + std::string(": share of games at or below"), info.title,
                        "share of games") +
             "set key bottom right\nset yrange [0:1]\n" + XRange(lo, hi) + "plot ";
    for (std::size_t v = 0; v < values.size(); ++v)
        script += std::string(v ? ", " : "") + "'" + name + ".dat' index " + std::to_string(v) +
                  " using 1:2 with steps lw 2 lc rgb '" + Colour(v) + "' title '" + GnuplotTitle(run.variants[v]) +
                  "'";
    script += "\n";
}

// Shows, for each sampled move, the mean number of band steps made so far among games that lasted
// at least that long. Play adds one bandMoves entry per band climbed, so entries 3, 10, 10 count
// as 1 at move 5 and as 3 at move 10.
void BandPlot(const RunInfo& run, const std::vector<std::vector<const GameRow*>>& by, std::string& data,
              std::string& script) {
    int maxMoves = 1;
    for (const auto& rows : by)
        for (const GameRow* r : rows) maxMoves = std::max(maxMoves, r->moves);
    // Rounds up so that long games are sampled rather than written move by move: 450 moves give a
    // step of (450 + 199) / 200 = 3 and 151 lines.
    const int step = std::max(1, (maxMoves + BAND_POINTS - 1) / BAND_POINTS);
    std::ostringstream d;
    for (int m = 0; m <= maxMoves; m += step) {
        d << m;
        for (const auto& rows : by) {
            double sum = 0;
            std::size_t running = 0;
            for (const GameRow* r : rows) {
                // Finished games leave the mean, so each point describes only the games still
                // going and not the last band of short ones.
                if (r->moves < m) continue;
                ++running;
                sum += static_cast<double>(
                    std::count_if(r->bandMoves.begin(), r->bandMoves.end(), [m](int at) { return at <= m; }));
            }
            // A mean over a handful of long games is noise: the curve stops before it.
            const std::size_t enough = std::max<std::size_t>(5, rows.size() / 100);
            // At least five games must be running, or one in a hundred for larger groups: 2000
            // games need 20. Below that the '?' leaves a gap, so a variant with fewer than five
            // games has no curve.
            d << ' ' << (running >= enough ? Fmt(sum / static_cast<double>(running), 3) : std::string("?"));
        }
        d << '\n';
    }
    data = d.str();
    script = PlotHeader("band_over_moves", "Difficulty band over moves (games still running)", "move",
                        "mean band index") +
             "set key bottom right\nplot ";
    for (std::size_t v = 0; v < by.size(); ++v)
        script += std::string(v ? ", " : "") + "'band_over_moves.dat' using 1:" + std::to_string(v + 2) +
                  " with lines lw 2 lc rgb '" + Colour(v) + "' title '" + GnuplotTitle(run.variants[v]) + "'";
    script += "\n";
}

// Asks the shell to run gnuplot and looks only at the exit status; the output is thrown away.
bool HaveGnuplot() { return std::system("gnuplot --version > /dev/null 2>&1") == 0; }

// A file that cannot be opened gives an empty string, which InlineSvg passes on and the page shows
// as "(no picture)".
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The SVG as an element of the page: without its XML prolog and document type.
std::string InlineSvg(std::string svg) {
    const auto at = svg.find("<svg");
    return at == std::string::npos ? std::string() : svg.substr(at);
}

std::string SpreadCell(double v, const Interval& ci) {
    return Fmt(v) + " <small>(" + Fmt(ci.lo) + "\u2013" + Fmt(ci.hi) + ")</small>";
}

}  // namespace

// Expects `results` in the shape Compare gives for the same run, as spreads and versus are looked
// up by variant position. A directory or file that cannot be written sets `error` and returns
// false, possibly with some plot files already in place. Trouble with gnuplot sets `warning` and
// still returns true.
bool WriteReport(const std::string& dir, const RunInfo& run, const std::vector<GameRow>& rows,
                 const std::vector<MeasureResult>& results, std::string& warning, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path plots = fs::path(dir) / "plots";
    std::error_code ec;
    fs::create_directories(plots, ec);
    if (ec) {
        error = "cannot make " + plots.string() + ": " + ec.message();
        return false;
    }
    const auto by = RowsByVariant(run, rows);
    std::vector<Plot> figures;
    auto write = [&](const std::string& file, const std::string& text) {
        if (Brackle::Engine::AtomicWriteFile((plots / file).string(), text)) return true;
        error = "cannot write " + (plots / file).string();
        return false;
    };
    // The data and the single scripts are written either way, so the pictures can still be drawn
    // by hand later; only the joint script depends on this check.
    const bool gnuplot = HaveGnuplot();
    if (!gnuplot) warning = "gnuplot was not found: the report has no pictures (scripts/install-deps.sh installs it)";
    std::string all;
    for (const Measure m : {Measure::Score, Measure::Moves, Measure::ForcedAds, Measure::RewardedAds}) {
        // The result of the search is used without a test for the end, so each measure listed in
        // this loop must have an entry in Measures().
        const MeasureInfo& info = *std::find_if(Measures().begin(), Measures().end(),
                                                [m](const MeasureInfo& i) { return i.measure == m; });
        std::vector<std::vector<double>> values;
        for (const auto& rs : by) values.push_back(Values(rs, m));
        std::string data, script;
        HistogramPlot(run, values, info, data, script);
        if (!write(std::string(info.key) + "_hist.dat", data) || !write(std::string(info.key) + "_hist.gp", script))
            return false;
        all += script;
        figures.push_back({std::string(info.key) + "_hist", info.title + std::string(": histogram")});
        CdfPlot(run, values, info, data, script);
        if (!write(std::string(info.key) + "_cdf.dat", data) || !write(std::string(info.key) + "_cdf.gp", script))
            return false;
        all += script;
        figures.push_back({std::string(info.key) + "_cdf", info.title + std::string(": cumulative share")});
    }
    {
        std::string data, script;
        BandPlot(run, by, data, script);
        if (!write("band_over_moves.dat", data) || !write("band_over_moves.gp", script)) return false;
        all += script;
        figures.push_back({"band_over_moves", "Difficulty band over moves"});
    }
    if (gnuplot) {
        if (!write("all.gp", all)) return false;
        // The change of directory is needed because the scripts name their data and output files
        // without a path.
        const std::string cmd = "cd " + Quoted(plots.string()) + " && gnuplot all.gp";
        if (std::system(cmd.c_str()) != 0) warning = "gnuplot failed; the report's pictures may be missing";
    }

    std::ostringstream h;
    h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>Balancing run: "
      << Html(run.bot) << " bot</title>\n<style>\nbody{font-family:sans-serif;max-width:1100px;margin:1em auto;"
      << "padding:0 1em;color:#222}\ntable{border-collapse:collapse;margin:.5em 0 1.5em}\n"
      << "td,th{border:1px solid #ccc;padding:.25em .6em;text-align:right}\nth{background:#f3f3f3}\n"
      << "td:first-child,th:first-child{text-align:left}\n.verdict{font-weight:bold}\n"
      << ".figs{display:flex;flex-wrap:wrap;gap:1em}\n.figs figure{margin:0;width:530px}\n"
      << ".figs svg{width:100%;height:auto}\nsmall{color:#666}\n"
      << "pre{background:#f6f6f6;padding:.5em;overflow:auto}\n</style></head><body>\n";
    h << "<h1>Balancing run</h1>\n<p>" << run.games << " games per variant, <b>" << Html(run.bot)
      << "</b> bot, first seed " << run.seed << ", rewarded ads watched at rate " << Fmt(run.adRate, 3);
    // Only the human bot reads the mistake rate, so it is not mentioned for the others.
    if (run.bot == "human") h << ", mistakes at rate " << Fmt(run.mistakeRate, 3);
    h << ", each game played as game " << run.matchNumber << " of a player whose previous score was "
      << run.prevScore << ", " << run.sessionMoves << " drops into the app session";
    h << ". Every variant plays the same seeds. Figures in brackets are 95 % bootstrap intervals; the "
         "verdicts compare each variant with <b>"
      << Html(run.variants.empty() ? "" : run.variants[0]) << "</b> (Mann-Whitney U, "
      << "\u201cno difference\u201d at p \u2265 " << Fmt(SIGNIFICANCE, 2) << ").</p>\n";
    if (results.size() && !results[0].versus.empty()) {
        h << "<h2>Verdicts</h2>\n<ul>\n";
        for (const auto& r : results)
            for (const auto& vs : r.versus)
                h << "<li>" << Html(r.info.title) << ": <span class=\"verdict\">" << Html(vs.verdict)
                  << "</span></li>\n";
        h << "</ul>\n";
    }
    h << "<h2>Measures</h2>\n";
    for (const auto& r : results) {
        h << "<h3>" << Html(r.info.title) << "</h3>\n<table><tr><th>variant</th><th>games</th><th>mean</th>"
          << "<th>p10</th><th>median</th><th>p90</th>";
        if (!r.versus.empty()) h << "<th>mean vs " << Html(run.variants[0]) << "</th><th>U</th><th>p</th>";
        h << "</tr>\n";
        for (std::size_t v = 0; v < r.spreads.size(); ++v) {
            const Spread& s = r.spreads[v];
            h << "<tr><td>" << Html(run.variants[v]) << "</td><td>" << s.n << "</td><td>" << Fmt(s.mean, 2)
              << "</td><td>" << SpreadCell(s.p10, s.p10Ci) << "</td><td>" << SpreadCell(s.median, s.medianCi)
              << "</td><td>" << SpreadCell(s.p90, s.p90Ci) << "</td>";
            if (!r.versus.empty()) {
                // The baseline's row gets a dash and two empty cells to keep the three comparison
                // columns filled.
                if (v == 0) h << "<td>\u2014</td><td></td><td></td>";
                else {
                    const auto& vs = r.versus[v - 1];
                    const std::string unit = vs.change.relative ? " %" : "";
                    // Only the plus sign is added here, as Fmt prints the minus itself: a relative
                    // change of 3.4 reads "+3.4 %". The unit appears only for relative changes.
                    h << "<td>" << (vs.change.change >= 0 ? "+" : "") << Fmt(vs.change.change) << unit
                      << " <small>(" << Fmt(vs.change.ci.lo) << "\u2013" << Fmt(vs.change.ci.hi) << unit
                      << ")</small></td><td>" << Fmt(vs.test.u, 0) << "</td><td>" << Html(FormatP(vs.test.p))
                      << "</td>";
                }
            }
            h << "</tr>\n";
        }
        h << "</table>\n";
    }
    h << "<h2>Pictures</h2>\n<div class=\"figs\">\n";
    for (const auto& f : figures) {
        // The SVG goes in unescaped because it is markup. The caption links to the file relative
        // to report.html, which lies one level above plots/.
        const std::string svg = gnuplot ? InlineSvg(ReadText(plots / (f.name + ".svg"))) : std::string();
        h << "<figure>" << (svg.empty() ? "<p>(no picture)</p>" : svg) << "<figcaption><a href=\"plots/" << f.name
          << ".svg\">" << Html(f.title) << "</a></figcaption></figure>\n";
    }
    h << "</div>\n<h2>Variants</h2>\n";
    // A variant without a stored text still gets its entry, with an empty body.
    for (std::size_t v = 0; v < run.variants.size(); ++v)
        h << "<details><summary>" << Html(run.variants[v]) << "</summary><pre>"
          << Html(v < run.variantTexts.size() ? run.variantTexts[v] : "") << "</pre></details>\n";
    h << "</body></html>\n";
    if (!Brackle::Engine::AtomicWriteFile((fs::path(dir) / "report.html").string(), h.str())) {
        error = "cannot write " + (fs::path(dir) / "report.html").string();
        return false;
    }
    return true;
}

}  // namespace Brackle::Quillory::Lab
