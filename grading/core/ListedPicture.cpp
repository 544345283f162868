// A listed picture read for the folder worker and the previews, checked before it is decoded.
#include "ListedPicture.h"

#include "CheckedPicture.h"
#include "DetachedWork.h"
#include "ProcessingRegion.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <opencv2/imgcodecs.hpp>

namespace {

// One decode on a detached thread, shared by everyone who asks for its picture while it runs: a run
// stopped and started again takes up the decodes it left, and starts none beside them.
struct SharedDecode {
    std::condition_variable_any ready;
    std::optional<ListedPicture> picture;
    int waiting = 0;                // callers waiting for the picture now
    std::stop_source wanted;        // stopped once nobody waits for the picture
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

ListedPicture DecodeGuarded(const DecodeKey& key, std::stop_token stop)
{
    try {
        return LoadListedPicture(key.first, key.second, std::move(stop));
    } catch (const std::exception&) {
        return {cv::Mat(), "图片无法处理"};
    }
}

// The decode stopped before it had a picture.
bool GivenUp(const ListedPicture& picture, const std::stop_token& stop)
{
    return picture.grey.empty() && stop.stop_requested();
}

// The decode's thread. A decode that gave its turn for decode memory up, nobody waiting for its
// picture, is taken up again, wanted anew, when a caller has come back meanwhile (a run stopped and
// started again): that caller gets the picture decoded after all, never the decode given up.
void Decode(SharedDecodes& decodes, const std::shared_ptr<SharedDecode>& decode, const DecodeKey& key)
{
    std::unique_lock lock(decodes.mutex);
    for (;;) {
        const std::stop_token wanted = decode->wanted.get_token();
        lock.unlock();
        ListedPicture picture = DecodeGuarded(key, wanted);
        lock.lock();
        if (GivenUp(picture, wanted) && decode->waiting > 0) {
            decode->wanted = std::stop_source();
            continue;
        }
        decode->picture = std::move(picture);
        decodes.running.erase(key);
        decode->ready.notify_all();
        return;
    }
}

// Starts the decode of `key` and enters it among the running ones; none when no thread could be started.
std::shared_ptr<SharedDecode> StartDecode(SharedDecodes& decodes, const DecodeKey& key)
{
    auto decode = std::make_shared<SharedDecode>();
    const std::optional<qmk::DetachedTicket> ticket =
        qmk::StartDetached([&decodes, decode, key] { Decode(decodes, decode, key); });
    if (!ticket)
        return nullptr;
    decode->ticket = *ticket;
    decodes.running.emplace(key, decode);
    return decode;
}

} // namespace

ListedPicture LoadListedPicture(const std::string& path, std::string_view regionText, std::stop_token stop)
{
    qmk::CheckedPicture checked = qmk::LoadCheckedPicture(path, cv::IMREAD_GRAYSCALE, std::move(stop));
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
                                                    std::stop_token going)
{
    if (going.stop_requested())
        return std::nullopt;
    SharedDecodes& decodes = Decodes();
    std::unique_lock lock(decodes.mutex);
    const DecodeKey key(path, regionText);
    const auto running = decodes.running.find(key);
    std::shared_ptr<SharedDecode> decode = running != decodes.running.end() ? running->second : StartDecode(decodes, key);
    if (!decode) {
        lock.unlock();
        ListedPicture picture = LoadListedPicture(path, regionText, going);
        if (GivenUp(picture, going))
            return std::nullopt;
        return picture;
    }
    ++decode->waiting;
    const bool arrived = decode->ready.wait(lock, going, [&] { return decode->picture.has_value(); });
    if (--decode->waiting == 0 && !arrived) {
        // A decode that waits for a thread is taken back; one under way is told that nobody waits.
        if (qmk::WithdrawDetached(decode->ticket))
            decodes.running.erase(key);
        else
            decode->wanted.request_stop();
    }
    if (!arrived)
        return std::nullopt;
    return decode->picture;
}

int ListedPictureWaiters()
{
    SharedDecodes& decodes = Decodes();
    std::lock_guard lock(decodes.mutex);
    int waiting = 0;
    for (const auto& running : decodes.running)
        waiting += running.second->waiting;
    return waiting;
}

std::string ListedPictureSize(const std::string& path)
{
    const std::optional<qmk::PictureSize> size = qmk::ReadPictureSize(path);
    return size ? std::to_string(size->width) + "*" + std::to_string(size->height) : std::string();
}
