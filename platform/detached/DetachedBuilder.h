// What a window asks for (a decoded picture, a preview of one), built on a detached thread so that the
// window never waits for it, and handed back to the window's thread.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

namespace qmk {

// Why a picture asked of a builder cannot be shown when no thread could be started for it.
inline constexpr const char* kNoThreadForPicture = "系统资源不足，图片无法显示";

// One request is built at a time; a newer request replaces one not yet begun, and only the newest
// request's result reaches the window. A request no longer wanted (replaced, dropped, or left by a
// builder that is gone) is stopped: the stop token its build got is requested, so that a decode
// waiting for its share of the decode memory gives its turn up at once. What cannot be stopped (a
// decoder at work) finishes alone on its thread, and its result is dropped there. That thread is a
// detached one: while all of those are busy the builder waits for one, and one that is gone before
// then never starts.
class DetachedBuilds {
public:
    // Queues a call on the window's thread; dropped when the window is gone by then.
    using Post = std::function<void(std::function<void()>)>;
    // Runs on the builder's thread: builds, and returns the call that hands the result to the window.
    // Owns everything it uses and lets no exception out.
    using Build = std::function<std::function<void()>(std::stop_token)>;

    explicit DetachedBuilds(Post post);
    // Nothing reaches the window afterwards; the build under way is stopped, one waiting for a thread
    // is never built.
    ~DetachedBuilds();
    DetachedBuilds(const DetachedBuilds&) = delete;
    DetachedBuilds& operator=(const DetachedBuilds&) = delete;

    // The calls below are for the window's thread. `unbuilt` runs at once, in place of the build, when
    // no thread could be started for it.
    void request(Build build, const std::function<void()>& unbuilt);
    // Every request made so far is dropped and stopped.
    void drop();
    // A request has neither been handed to the window nor dropped yet.
    bool pending() const;

private:
    struct State;
    static void BuildWaiting(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};

// The same for results of one type, each shown by a call of the window's.
template <class Result>
class DetachedBuilder {
public:
    using Post = DetachedBuilds::Post;
    // Runs on the builder's thread with the request's stop token.
    using Build = std::function<Result(std::stop_token)>;
    // Runs on the window's thread with the built result.
    using Show = std::function<void(const Result&)>;

    // `unbuilt` is shown in place of a result when no thread could be started.
    DetachedBuilder(Post post, Result unbuilt) : m_builds(std::move(post)), m_unbuilt(std::move(unbuilt)) {}

    void request(Build build, Show show)
    {
        m_builds.request(
            [build = std::move(build), show](std::stop_token stop) -> std::function<void()> {
                return [show, result = build(std::move(stop))] { show(result); };
            },
            [&] { show(m_unbuilt); });
    }
    void drop() { m_builds.drop(); }
    bool pending() const { return m_builds.pending(); }

private:
    DetachedBuilds m_builds;
    Result m_unbuilt;
};

} // namespace qmk
