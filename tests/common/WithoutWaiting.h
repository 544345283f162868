// Runs a read that must not wait on a named pipe, and lets it go should it wait all the same.
#pragma once

#include "PromptStop.h"

#include <filesystem>
#include <functional>
#include <future>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

// What `read` gives, on a thread of its own; none when it still waits after a while. A read waiting
// in its open of the named pipe `pipe` is then let go by a writer, so that the test ends.
template <class Result>
std::optional<Result> WithoutWaiting(const std::function<Result()>& read, const std::filesystem::path& pipe)
{
    std::future<Result> result = std::async(std::launch::async, read);
    if (result.wait_for(kPromptStop) == std::future_status::ready)
        return result.get();
    ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
    result.wait();
    return std::nullopt;
}
