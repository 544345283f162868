// Prints, per kind of picture and finder order, how many drawn sheets are found and how many are read right.
#include "AccuracyRun.h"
#include "CrossTypeAccuracy.h"
#include "EdgeFitSheetTrial.h"
#include "NumberedRuns.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// These defaults apply when no count is given: pictures per class for the class and other-types
// modes, and trials per picture shape for the distortion mode.
constexpr int kDefaultPicturesPerClass = 100;
constexpr int kDefaultTrialsPerShape = 264;
constexpr int kMaxCount = 1000000;
// ParseCount rejects any -j value above this limit.
constexpr int kMaxJobs = 64;

// The picture classes read as their own sheet type, the finders alone over distorted photographs, or
// every picture read as every other sheet type.
enum class Mode { Classes, Distortions, OtherTypes };

struct Arguments {
    Mode mode = Mode::Classes;
    bool verbose = false;
    int jobs = 1;
    // The first bare number. It means pictures per class, except in Distortions mode, where it
    // means trials per shape.
    std::optional<int> count;
    std::optional<int> trialsPerShape;  // of the distortion runs, read as other types
    std::vector<const PictureClass*> classes;
};

void PrintUsage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [-j JOBS] [-v] [PICTURES_PER_CLASS [CLASS...]]\n"
                 "       %s --distortions [TRIALS_PER_SHAPE]\n"
                 "       %s --other-types [-j JOBS] [-v] [PICTURES_PER_CLASS [TRIALS_PER_SHAPE]]\n"
                 "classes:",
                 program, program, program);
    for (const PictureClass& c : PictureClasses())
        std::fprintf(stderr, " \"%.*s\"", static_cast<int>(c.name.size()), c.name.data());
    std::fprintf(stderr, "\n");
}

// The whole text must be a decimal number from 1 to `max`. Text such as "12x", "0", "" or " 5" is
// refused. "-5" parses but then fails the range check.
std::optional<int> ParseCount(std::string_view text, int max)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max)
        return std::nullopt;
    return value;
}

// A mode flag counts only as the first argument. After it, -v and -j are taken except in
// Distortions mode, where they fall through to the count and fail. The first bare number is the
// count, a second number is trials per shape in OtherTypes, and class names are accepted only in
// Classes mode. A class name must therefore follow the count, and a trailing -j with no value is
// parsed as a count and refused.
std::optional<Arguments> ParseArguments(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--distortions" && i == 1) {
            args.mode = Mode::Distortions;
        } else if (arg == "--other-types" && i == 1) {
            args.mode = Mode::OtherTypes;
        } else if (arg == "-v" && args.mode != Mode::Distortions) {
            args.verbose = true;
        } else if (arg == "-j" && args.mode != Mode::Distortions && i + 1 < argc) {
            const std::optional<int> jobs = ParseCount(argv[++i], kMaxJobs);
            if (!jobs)
                return std::nullopt;
            args.jobs = *jobs;
        } else if (!args.count) {
            args.count = ParseCount(arg, kMaxCount);
            if (!args.count)
                return std::nullopt;
        } else if (args.mode == Mode::OtherTypes && !args.trialsPerShape) {
            args.trialsPerShape = ParseCount(arg, kMaxCount);
            if (!args.trialsPerShape)
                return std::nullopt;
        } else if (const PictureClass* c = FindPictureClass(arg); c && args.mode == Mode::Classes) {
            args.classes.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    // With no class named, every class is run. This also fills the list in the other modes, which
    // do not use it.
    if (args.classes.empty()) {
        for (const PictureClass& c : PictureClasses())
            args.classes.push_back(&c);
    }
    return args;
}

// ---- picture classes ----

struct PictureResult {
    const CardType* type = nullptr;
    // One outcome per finder choice, in the order of kFinderChoices; tallies and details use the
    // same index.
    std::array<TrialOutcome, kFinderChoices.size()> outcomes;
};

// Every picture of a class, spread over `jobs` threads; the results come back in picture order.
std::vector<PictureResult> RunClass(const PictureClass& pictureClass, int count, int jobs)
{
    return RunNumbered<PictureResult>(
        static_cast<std::size_t>(count), jobs, [] { return AccuracyRunner(); },
        [&](AccuracyRunner& runner, std::size_t index) {
            const PictureTrial trial = MakePictureTrial(pictureClass, static_cast<int>(index));
            return PictureResult{trial.type, runner.run(trial)};
        });
}

double Percent(int part, int whole)
{
    // Multiplying by 100.0 first makes the division floating-point, so 1 of 3 gives 33.3 and not
    // 0.
    return whole == 0 ? 0.0 : 100.0 * part / whole;
}

void PrintClassHeader()
{
    std::printf("Pictures found (a sheet came back and was accepted), read perfectly (every digit and bubble as\n"
                "drawn) and misread (found with any mark wrong), by finder order of the grading windows; exact\n"
                "corners: rectified at the drawn corners and read, with no finder.\n\n");
    std::printf("%-20s %5s", "class", "n");
    for (const FinderChoice choice : kFinderChoices) {
        const std::string_view name = FinderChoiceName(choice);
        std::printf(" | %-24.*s", static_cast<int>(name.size()), name.data());
    }
    std::printf("\n%-26s", "");
    for (std::size_t i = 0; i < kFinderChoices.size(); ++i)
        std::printf(" | %7s %7s %8s", "found", "perfect", "misread");
    std::printf("\n");
}

void PrintClassRow(std::string_view name, const std::array<Tally, kFinderChoices.size()>& tallies)
{
    // n is taken from the first tally. Each result adds one outcome to every tally, so all of them
    // hold the same picture count.
    std::printf("%-20.*s %5d", static_cast<int>(name.size()), name.data(), tallies[0].pictures);
    for (const Tally& t : tallies)
        std::printf(" | %6.1f%% %6.1f%% %8d", Percent(t.found, t.pictures), Percent(t.perfect, t.pictures), t.misread);
    std::printf("\n");
}

void PrintCodes(const std::vector<int>& codes)
{
    std::printf("[");
    for (std::size_t i = 0; i < codes.size(); ++i)
        std::printf(i ? " %d" : "%d", codes[i]);
    std::printf("]");
}

// Each picture that a finder order missed or misread, with the codes reported on the way.
void PrintDetails(const PictureClass& pictureClass, const std::vector<PictureResult>& results)
{
    for (std::size_t index = 0; index < results.size(); ++index) {
        const PictureResult& result = results[index];
        for (std::size_t i = 0; i < kFinderChoices.size(); ++i) {
            const TrialOutcome& outcome = result.outcomes[i];
            if (outcome.perfect())
                continue;
            const std::string_view choice = FinderChoiceName(kFinderChoices[i]);
            std::printf("  %.*s #%zu %.*s, %.*s: ", static_cast<int>(pictureClass.name.size()),
                        pictureClass.name.data(), index, static_cast<int>(result.type->className.size()),
                        result.type->className.data(), static_cast<int>(choice.size()), choice.data());
            if (outcome.found)
                std::printf("%d marks wrong ", outcome.wrongMarks);
            else
                std::printf("not found ");
            PrintCodes(outcome.codes);
            std::printf("\n");
        }
    }
}

int RunPictureClasses(const Arguments& args)
{
    PrintClassHeader();
    // This map sums every class's outcomes by grading path, for the "all scans" and "all frames"
    // rows. A path with no class run gets no row.
    std::map<GradingPath, std::array<Tally, kFinderChoices.size()>> byPath;
    std::vector<std::pair<const PictureClass*, std::vector<PictureResult>>> details;
    for (const PictureClass* pictureClass : args.classes) {
        const std::vector<PictureResult> results =
            RunClass(*pictureClass, args.count.value_or(kDefaultPicturesPerClass), args.jobs);
        std::array<Tally, kFinderChoices.size()> tallies;
        for (const PictureResult& result : results) {
            for (std::size_t i = 0; i < kFinderChoices.size(); ++i) {
                tallies[i].add(result.outcomes[i]);
                byPath[pictureClass->path][i].add(result.outcomes[i]);
            }
        }
        PrintClassRow(pictureClass->name, tallies);
        // The flush after each class row shows progress while the later classes are still running.
        std::fflush(stdout);
        // In verbose mode every class's results are kept until all classes have run, so the
        // details print after the summary rows.
        if (args.verbose)
            details.emplace_back(pictureClass, results);
    }
    std::printf("\n");
    if (byPath.count(GradingPath::Folder))
        PrintClassRow("all scans", byPath[GradingPath::Folder]);
    if (byPath.count(GradingPath::Camera))
        PrintClassRow("all frames", byPath[GradingPath::Camera]);
    if (args.verbose) {
        std::printf("\nPictures not read perfectly:\n");
        for (const auto& [pictureClass, results] : details)
            PrintDetails(*pictureClass, results);
    }
    return 0;
}

// ---- the finders alone over distorted photographs ----

struct DistortionTally {
    int sheets = 0;
    int found = 0;
    long bubbles = 0;
    long bubblesRight = 0;

    // An empty sheet means the finder found nothing. Bubbles are read back and counted only on
    // found sheets, so the bubble percentage covers found sheets alone.
    void add(const cv::Mat& sheet, const SheetTrial& trial)
    {
        ++sheets;
        if (sheet.empty())
            return;
        ++found;
        const ReadBack read = ReadBackSheet(sheet, trial);
        bubbles += read.bubbles;
        bubblesRight += read.bubblesRight;
    }
};

void PrintDistortionRow(const std::string& shape, const std::string& group,
                        const std::map<SheetFinder, DistortionTally>& tallies)
{
    std::printf("%-17s %-22s", shape.c_str(), group.c_str());
    for (const SheetFinder finder : kSheetFinders) {
        const DistortionTally& t = tallies.at(finder);
        // The bubble share is 0 when no sheet of the row was found, instead of dividing by zero.
        std::printf("   %4d  %6.1f%%  %6.1f%%", t.sheets, Percent(t.found, t.sheets),
                    t.bubbles == 0 ? 0.0 : 100.0 * static_cast<double>(t.bubblesRight) / static_cast<double>(t.bubbles));
    }
    std::printf("\n");
}

int RunDistortions(int trialsPerShape)
{
    std::printf("Sheets found, and bubbles read right on the found sheets, by the image-folder path.\n");
    std::printf("%-17s %-22s", "picture", "distortion");
    for (const SheetFinder finder : kSheetFinders)
        std::printf("   %-24.*s", static_cast<int>(SheetFinderName(finder).size()), SheetFinderName(finder).data());
    std::printf("\n%-40s", "");
    for (std::size_t i = 0; i < std::size(kSheetFinders); ++i)
        std::printf("   %4s  %7s  %7s", "n", "found", "bubbles");
    std::printf("\n");

    // One edge-fitting finder is shared by every trial and finder choice of the run.
    EdgeFittingFinder edgeFinder;
    for (const PictureShape& shape : kPictureShapes) {
        std::map<std::string_view, std::map<SheetFinder, DistortionTally>> byDistortion;
        std::map<SheetFinder, DistortionTally> overall;
        for (int index = 0; index < trialsPerShape; ++index) {
            const SheetTrial trial = MakeSheetTrial(index, shape.size);
            // The working image is made once per trial and handed to every finder, so all finders
            // see the same input.
            const cv::Mat working = FolderWorkingImage(trial.picture);
            for (const SheetFinder finder : kSheetFinders) {
                const cv::Mat sheet = FindSheetInFolderImage(finder, working, edgeFinder);
                // Each outcome goes both to its own distortion's row and to the shape's "all" row.
                byDistortion[trial.distortion->name][finder].add(sheet, trial);
                overall[finder].add(sheet, trial);
            }
        }
        // Rows follow the order of Distortions() and skip any distortion that no trial of this
        // shape drew.
        for (const Distortion& d : Distortions())
            if (byDistortion.count(d.name))
                PrintDistortionRow(shape.name, std::string(d.name), byDistortion[d.name]);
        PrintDistortionRow(shape.name, "all", overall);
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Arguments> args = ParseArguments(argc, argv);
    if (!args) {
        // Any argument that cannot be parsed prints the usage and exits with status 2.
        PrintUsage(argv[0]);
        return 2;
    }
    switch (args->mode) {
    // In this mode the bare number counts trials per shape, with 264 as the default.
    case Mode::Distortions: return RunDistortions(args->count.value_or(kDefaultTrialsPerShape));
    case Mode::OtherTypes:
        return RunCrossTypes(args->count.value_or(kDefaultPicturesPerClass),
                             args->trialsPerShape.value_or(kDefaultTrialsPerShape), args->jobs, args->verbose);
    // Classes mode leaves the switch and runs below, where it uses the parsed list of classes.
    case Mode::Classes: break;
    }
    return RunPictureClasses(*args);
}
