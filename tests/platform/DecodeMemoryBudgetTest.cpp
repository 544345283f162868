// The memory budget that picture decodes share: turns in order, waits that end, and its bound on
// decodes made together.
#include "CheckedPicture.h"
#include "DecodeMemoryBudget.h"

#include "EventLoopTurns.h"
#include "HostilePictures.h"
#include "PeakMemory.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stop_token>
#include <vector>

namespace {

using qmk::DecodeMemoryBudget;

// A backstop only: every wait below ends on a condition long before.
constexpr auto kBackstop = std::chrono::seconds(60);

} // namespace

// A decode that does not fit waits, and the ones after it wait behind it even where they would fit,
// so that a large picture is never passed over for good; only a small one (a sheet picture a window
// shows) goes ahead where it fits.
TEST(DecodeMemoryBudget, DecodesTakeTheirTurnsInOrder)
{
    DecodeMemoryBudget budget(100);
    std::optional<DecodeMemoryBudget::Reservation> first = budget.reserve(60);
    ASSERT_TRUE(first);
    auto reserve = [&budget](std::int64_t bytes) {
        return std::async(std::launch::async, [&budget, bytes] { return budget.reserve(bytes).has_value(); });
    };
    std::future<bool> large = reserve(50);
    ASSERT_TRUE(RunEventsUntil([&] { return budget.waiting() == 1; }, kBackstop));
    // It would fit beside the first, yet waits behind the large one.
    std::future<bool> medium = reserve(10);
    ASSERT_TRUE(RunEventsUntil([&] { return budget.waiting() == 2; }, kBackstop));
    EXPECT_EQ(budget.held(), 60);
    std::optional<DecodeMemoryBudget::Reservation> small = budget.reserve(6);
    EXPECT_TRUE(small);
    EXPECT_EQ(budget.held(), 66);
    small.reset();
    first.reset();
    EXPECT_TRUE(large.get());
    EXPECT_TRUE(medium.get());
    EXPECT_EQ(budget.held(), 0);
}

// A decode no longer wanted stops waiting when it is told to stop and gives its turn to the next; one
// larger than the whole budget is refused at once, since it could never fit.
TEST(DecodeMemoryBudget, WaitsEndWhenTheDecodeIsNoLongerWantedOrCouldNeverFit)
{
    DecodeMemoryBudget budget(100);
    EXPECT_FALSE(budget.reserve(101));
    std::optional<DecodeMemoryBudget::Reservation> all = budget.reserve(100);
    std::stop_source wanted;
    std::future<bool> dropped = std::async(std::launch::async, [&] {
        return budget.reserve(90, wanted.get_token()).has_value();
    });
    ASSERT_TRUE(RunEventsUntil([&] { return budget.waiting() == 1; }, kBackstop));
    std::future<bool> next = std::async(std::launch::async, [&] { return budget.reserve(10).has_value(); });
    ASSERT_TRUE(RunEventsUntil([&] { return budget.waiting() == 2; }, kBackstop));
    wanted.request_stop();
    EXPECT_FALSE(dropped.get());
    EXPECT_EQ(budget.held(), 100);
    all.reset();
    EXPECT_TRUE(next.get());
    EXPECT_EQ(budget.waiting(), 0u);
}

// Six pictures that each cost about 470 MB to decode, decoded together as a folder run's workers
// decode them: the process's budget lets two decode at once, where six would hold 2.4 GB.
TEST(DecodeMemoryBudget, DecodesMadeTogetherHoldNoMoreThanTheBudget)
{
    ScopedWorkDir dir;
    const std::string picture = hostile::Rgba16Tiff(6000, 6000);
    constexpr int kPictures = 6;
    for (int i = 0; i < kPictures; ++i)
        hostile::Write(std::to_string(i) + ".tif", picture);
    const PeakMemoryGrowth memory;
    std::vector<std::future<cv::Size>> decodes;
    for (int i = 0; i < kPictures; ++i) {
        decodes.push_back(std::async(std::launch::async, [i] {
            return qmk::LoadCheckedPicture(std::to_string(i) + ".tif", cv::IMREAD_GRAYSCALE).image.size();
        }));
    }
    for (std::future<cv::Size>& decode : decodes)
        EXPECT_EQ(decode.get(), cv::Size(6000, 6000));
    // The budget, and the returned pictures of 36 MB each that outlive their decodes.
    EXPECT_LT(memory.bytes(), qmk::kDecodeBudgetBytes + kPictures * 40'000'000);
    EXPECT_EQ(qmk::ProcessDecodeBudget().held(), 0);
}
