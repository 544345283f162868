// A listed picture read for the folder worker and the previews, checked before it is decoded.
#include "ListedPicture.h"

#include "CheckedPicture.h"
#include "DetachedWork.h"
#include "ProcessingRegion.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <opencv2/imgcodecs.hpp>

namespace {

// How often a wait for a decode looks whether it is still wanted.
constexpr auto kStopCheck = std::chrono::milliseconds(10);

// One decode on a detached thread, shared by everyone who asks for its picture while it runs: a run
// stopped and started again takes up the decodes it left, and starts none beside them.
struct SharedDecode {
    std::condition_variable ready;
    std::optional<ListedPicture> picture;
    int waiting = 0;                // callers waiting for the picture now
    qmk::DetachedTicket ticket = 0;
};

using DecodeKey = std::pair<std::string, std::string>;  // the path and the region text

// The decodes not ended yet, under one lock with everything in them.
struct SharedDecodes {
    std::mutex mutex;
    std::map<DecodeKey, std::shared_ptr<SharedDecode>> running;
};

// Never destroyed: a detached decode may end while the program ends.
SharedDecodes& Decodes()
{
    static auto* decodes = new SharedDecodes;
    return *decodes;
}

ListedPicture DecodeGuarded(const DecodeKey& key, const qmk::StillWanted& wanted)
{
    try {
        return LoadListedPicture(key.first, key.second, wanted);
    } catch (const std::exception&) {
        return {cv::Mat(), "图片无法处理"};
    }
}

// Starts the decode of `key` and enters it among the running ones; none when no thread could be started.
std::shared_ptr<SharedDecode> StartDecode(SharedDecodes& decodes, const DecodeKey& key)
{
    auto decode = std::make_shared<SharedDecode>();
    const std::optional<qmk::DetachedTicket> ticket = qmk::StartDetached([&decodes, decode, key] {
        // While the decode waits for its share of the decode memory, it gives its turn up once nobody
        // waits for its picture. A caller that came back meanwhile (a run stopped and started again)
        // gets the picture decoded after all, never the decode that was given up.
        bool givenUp = false;
        const qmk::StillWanted wanted = [&] {
            std::lock_guard lock(decodes.mutex);
            givenUp = decode->waiting == 0;
            return !givenUp;
        };
        for (;;) {
            ListedPicture picture = DecodeGuarded(key, wanted);
            std::lock_guard lock(decodes.mutex);
            if (givenUp && decode->waiting > 0) {
                givenUp = false;
                continue;
            }
            decode->picture = std::move(picture);
            decodes.running.erase(key);
            decode->ready.notify_all();
            return;
        }
    });
    if (!ticket)
        return nullptr;
    decode->ticket = *ticket;
    decodes.running.emplace(key, decode);
    return decode;
}

} // namespace

ListedPicture LoadListedPicture(const std::string& path, std::string_view regionText, const qmk::StillWanted& wanted)
{
    qmk::CheckedPicture checked = qmk::LoadCheckedPicture(path, cv::IMREAD_GRAYSCALE, wanted);
    if (checked.image.empty())
        return {cv::Mat(), std::move(checked.refusal)};
    const std::optional<cv::Rect> area = ProcessingArea(regionText, checked.image.size());
    if (!area)
        return {cv::Mat(), "特定区域（" + std::string(regionText) + "）不在图片内"};
    // A thin area makes as tall a working image as a thin picture does.
    if (std::optional<std::string> refusal = qmk::RefusePictureSize({area->width, area->height}, "处理区域"))
        return {cv::Mat(), std::move(*refusal)};
    return {std::move(checked.image), {}};
}

std::optional<ListedPicture> LoadListedPictureWhile(const std::string& path, std::string_view regionText,
                                                    const std::atomic<bool>& going)
{
    if (!going)
        return std::nullopt;
    SharedDecodes& decodes = Decodes();
    std::unique_lock lock(decodes.mutex);
    const DecodeKey key(path, regionText);
    const auto running = decodes.running.find(key);
    std::shared_ptr<SharedDecode> decode = running != decodes.running.end() ? running->second : StartDecode(decodes, key);
    if (!decode) {
        lock.unlock();
        return LoadListedPicture(path, regionText);
    }
    ++decode->waiting;
    while (!decode->ready.wait_for(lock, kStopCheck, [&] { return decode->picture.has_value(); })) {
        if (going)
            continue;
        // A decode that waits for a thread and is wanted by nobody else is taken back.
        if (--decode->waiting == 0 && qmk::WithdrawDetached(decode->ticket))
            decodes.running.erase(key);
        return std::nullopt;
    }
    --decode->waiting;
    return decode->picture;
}

std::string ListedPictureSize(const std::string& path)
{
    const std::optional<qmk::PictureSize> size = qmk::ReadPictureSize(path);
    return size ? std::to_string(size->width) + "*" + std::to_string(size->height) : std::string();
}
