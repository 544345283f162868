// How drawn sheets fare read as every other sheet type of the catalog: refused, or taken and with what number.
#include "CrossTypeAccuracy.h"

#include "CrossTypeRun.h"
#include "EdgeFitSheetTrial.h"
#include "NumberedRuns.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The enumerators are in the same order as kFamilyNames, and their values index that array and the
// byFamily table.
enum class Family { FullVertical, FullHorizontal, MiniVertical, MiniHorizontal, Custom };
constexpr std::array<std::string_view, 5> kFamilyNames{"full vertical", "full horizontal", "mini vertical",
                                                       "mini horizontal", "custom"};

// Names starting with "custom" are Custom. For the rest, the letter just before a trailing
// "_mini", or else the last letter, decides: 'v' means vertical. A name ending in "v_mini" is
// therefore MiniVertical.
Family FamilyOf(std::string_view className)
{
    if (className.starts_with("custom"))
        return Family::Custom;
    const bool mini = className.ends_with("_mini");
    const bool vertical = className[className.size() - (mini ? 6 : 1)] == 'v';
    if (mini)
        return vertical ? Family::MiniVertical : Family::MiniHorizontal;
    return vertical ? Family::FullVertical : Family::FullHorizontal;
}

// Builds a card of each type and compares the values returned by getxnum and getynum. Two cards
// are built on every call, once per claimed pair.
bool SameGrid(const CardType& a, const CardType& b)
{
    const std::unique_ptr<Card> first = CreateCard(a.className);
    const std::unique_ptr<Card> second = CreateCard(b.className);
    return first->getxnum() == second->getxnum() && first->getynum() == second->getynum();
}

// The enumerators are in the same order as kSourceNames; their values index bySource and ownFound.
enum class Source { ScanWithPaper, ScanCut, FrameWithPaper, FrameCut, Photo };
constexpr std::array<std::string_view, 5> kSourceNames{"scans with paper", "scans cut at the border",
                                                       "frames with paper", "frames cut at the border",
                                                       "photos of the distortion runs"};

// One picture to draw: of an accuracy class, or of the distortion runs in a picture shape.
struct PictureJob {
    Source source;
    // Exactly one of pictureClass and shape is set: a null pictureClass marks a Photo job, which
    // uses shape.
    const PictureClass* pictureClass = nullptr;
    const PictureShape* shape = nullptr;
    int index = 0;
};

struct PictureResult {
    const CardType* type = nullptr;
    GradingPath path = GradingPath::Folder;
    CrossReading reading;
};

// Each class index yields two jobs, one with paper and one cut at the border. Folder classes count
// as scans and the others as frames. Each shape then gets trialsPerShape photo jobs, giving
// classes*picturesPerClass*2 + shapes*trialsPerShape jobs in all.
std::vector<PictureJob> Jobs(int picturesPerClass, int trialsPerShape)
{
    std::vector<PictureJob> jobs;
    for (const PictureClass& pictureClass : PictureClasses()) {
        const bool scan = pictureClass.path == GradingPath::Folder;
        for (int index = 0; index < picturesPerClass; ++index) {
            jobs.push_back({scan ? Source::ScanWithPaper : Source::FrameWithPaper, &pictureClass, nullptr, index});
            jobs.push_back({scan ? Source::ScanCut : Source::FrameCut, &pictureClass, nullptr, index});
        }
    }
    for (const PictureShape& shape : kPictureShapes) {
        for (int index = 0; index < trialsPerShape; ++index)
            jobs.push_back({Source::Photo, nullptr, &shape, index});
    }
    return jobs;
}

bool CutAtBorder(const PictureJob& job)
{
    return job.source == Source::ScanCut || job.source == Source::FrameCut;
}

PictureResult Run(const PictureJob& job, CrossTypeRunner& runner)
{
    // Photo jobs are always read on the folder path, so their check times count among the scans
    // below.
    if (!job.pictureClass) {
        const SheetTrial trial = MakeSheetTrial(job.index, job.shape->size);
        return {trial.type, GradingPath::Folder, runner.run(trial.picture, GradingPath::Folder, *trial.type)};
    }
    const PictureTrial trial = MakePictureTrial(*job.pictureClass, job.index,
                                                CutAtBorder(job) ? SheetPaper::CutAtBorder : SheetPaper::Margin);
    const GradingPath path = job.pictureClass->path;
    return {trial.type, path, runner.run(trial.picture, path, *trial.type)};
}

std::string PictureName(const PictureJob& job)
{
    if (!job.pictureClass)
        return std::string(job.shape->name) + " #" + std::to_string(job.index);
    return std::string(job.pictureClass->name) + " #" + std::to_string(job.index) + (CutAtBorder(job) ? " cut" : "");
}

struct PairTally {
    long pairs = 0;
    long accepted = 0;
    long allDigit = 0;

    void add(const ClaimedReading& claim)
    {
        ++pairs;
        // The booleans add as 0 or 1.
        accepted += claim.accepted;
        allDigit += claim.allDigitNumber;
    }
};

double Percent(long part, long whole)
{
    // An empty tally reports 0% instead of dividing by zero.
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

void PrintRow(std::string_view first, std::string_view second, const PairTally& t)
{
    // The refused share is printed as the pairs not accepted, as a percentage of all pairs.
    std::printf("%-17.*s %-17.*s %7ld %8.3f%% %8ld %9ld\n", static_cast<int>(first.size()), first.data(),
                static_cast<int>(second.size()), second.data(), t.pairs, Percent(t.pairs - t.accepted, t.pairs),
                t.accepted, t.allDigit);
}

void PrintHeader(std::string_view first, std::string_view second)
{
    std::printf("%-17.*s %-17.*s %7s %9s %8s %9s\n", static_cast<int>(first.size()), first.data(),
                static_cast<int>(second.size()), second.data(), "pairs", "refused", "accepted", "all-digit");
}

// Times of the sheet-type check, one per sheet.
void PrintCheckTimes(std::string_view name, std::vector<std::chrono::nanoseconds> times)
{
    using Ms = std::chrono::duration<double, std::milli>;
    // `times` is taken by value, so sorting here leaves the caller's vector unchanged.
    std::sort(times.begin(), times.end());
    std::chrono::nanoseconds total{};
    for (const std::chrono::nanoseconds time : times)
        total += time;
    const double count = static_cast<double>(times.size());
    const auto at = [&](double share) {
        // Picks the entry at share*(count-1), truncated. With 200 times, 0.99 gives index 197 and
        // 1.0 gives 199, the longest. An empty list gives 0.
        return times.empty() ? 0.0 : Ms(times[static_cast<std::size_t>(share * (count - 1))]).count();
    };
    std::printf("  %-7.*s %5zu sheets, mean %.3f ms, median %.3f ms, 99th percentile %.3f ms, longest %.3f ms\n",
                static_cast<int>(name.size()), name.data(), times.size(), times.empty() ? 0.0 : Ms(total).count() / count,
                at(0.5), at(0.99), at(1.0));
}

} // namespace

int RunCrossTypes(int picturesPerClass, int trialsPerShape, int jobs, bool verbose)
{
    const std::vector<PictureJob> pictures = Jobs(picturesPerClass, trialsPerShape);
    // results[i] is matched with pictures[i] below, so the results must come back in job order.
    const std::vector<PictureResult> results = RunNumbered<PictureResult>(
        pictures.size(), jobs, [] { return CrossTypeRunner(); },
        [&](CrossTypeRunner& runner, std::size_t index) { return Run(pictures[index], runner); });

    // Rows are indexed by the family of the picture's true type and columns by the family of the
    // claimed type.
    std::array<std::array<PairTally, kFamilyNames.size()>, kFamilyNames.size()> byFamily{};
    std::array<PairTally, kSourceNames.size()> bySource{};
    // Per source, [0] counts pictures found as their own type and [1] counts all pictures.
    std::array<std::array<long, 2>, kSourceNames.size()> ownFound{};  // found as own type, pictures
    PairTally sameGrid;
    PairTally all;
    std::vector<std::chrono::nanoseconds> scanChecks;
    std::vector<std::chrono::nanoseconds> frameChecks;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const PictureResult& result = results[i];
        const auto source = static_cast<std::size_t>(pictures[i].source);
        // The total is counted before the check, so pictures not found as their own type still
        // appear in the denominator.
        ++ownFound[source][1];
        // A picture not found as its own type adds no pairs and no check time.
        if (!result.reading.foundAsOwnType)
            continue;
        ++ownFound[source][0];
        (result.path == GradingPath::Camera ? frameChecks : scanChecks).push_back(result.reading.typeCheckTime);
        for (const ClaimedReading& claim : result.reading.otherTypes) {
            byFamily[static_cast<std::size_t>(FamilyOf(result.type->className))]
                    [static_cast<std::size_t>(FamilyOf(claim.type->className))]
                        .add(claim);
            bySource[source].add(claim);
            all.add(claim);
            // sameGrid collects only the pairs whose two types have equal getxnum and getynum, so
            // the same bubble grid is read with its options laid out crosswise.
            if (SameGrid(*result.type, *claim.type))
                sameGrid.add(claim);
        }
    }

    std::printf("Each picture found as its own sheet type by the grading windows' default finder order, read as\n"
                "every other type of the catalog: refused, accepted (taken for grading) and accepted with an exam\n"
                "number of digits only (a student's row wherever the roster holds the number).\n\n");
    PrintHeader("true family", "claimed family");
    for (std::size_t t = 0; t < kFamilyNames.size(); ++t) {
        for (std::size_t c = 0; c < kFamilyNames.size(); ++c)
            PrintRow(kFamilyNames[t], kFamilyNames[c], byFamily[t][c]);
    }
    std::printf("\n");
    PrintRow("same grid,", "options crosswise", sameGrid);
    PrintRow("all other-type", "pairs", all);

    std::printf("\n%-35s %-12s", "pictures", "found as own");
    std::printf(" %7s %9s %8s %9s\n", "pairs", "refused", "accepted", "all-digit");
    for (std::size_t s = 0; s < kSourceNames.size(); ++s) {
        std::printf("%-35.*s %5ld/%-6ld", static_cast<int>(kSourceNames[s].size()), kSourceNames[s].data(),
                    ownFound[s][0], ownFound[s][1]);
        const PairTally& t = bySource[s];
        std::printf(" %7ld %8.3f%% %8ld %9ld\n", t.pairs, Percent(t.pairs - t.accepted, t.pairs), t.accepted,
                    t.allDigit);
    }

    std::printf("\nSheet-type check on the sheet found as its own type, thread processor time:\n");
    PrintCheckTimes("scans", scanChecks);
    PrintCheckTimes("frames", frameChecks);

    if (verbose) {
        std::printf("\nPairs accepted:\n");
        for (std::size_t i = 0; i < results.size(); ++i) {
            for (const ClaimedReading& claim : results[i].reading.otherTypes) {
                if (!claim.accepted)
                    continue;
                std::printf("  %s %.*s as %.*s%s\n", PictureName(pictures[i]).c_str(),
                            static_cast<int>(results[i].type->className.size()), results[i].type->className.data(),
                            static_cast<int>(claim.type->className.size()), claim.type->className.data(),
                            claim.allDigitNumber ? ", all-digit number" : "");
            }
        }
    }
    // The exit status is always 0; the figures are only printed.
    return 0;
}
