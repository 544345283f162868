// The image-folder window's previews, built on a thread of their own so that the window never waits
// for a decode.
#pragma once

#include "FolderPreviews.h"

#include <functional>
#include <memory>

// One preview is built at a time; a newer request replaces one not yet begun, and only the newest
// request's preview reaches the window. A decode cannot be stopped: a preview that is no longer
// wanted is built to its end on its own thread and dropped there. That thread is a detached one: while
// all of those are busy the builder waits for one, and one that is gone before then never starts.
class PreviewBuilder {
public:
    // Queues a call on the window's thread; dropped when the window is gone by then.
    using Post = std::function<void(std::function<void()>)>;
    // Runs on the builder's thread: owns everything it uses and lets no exception out.
    using Build = std::function<FolderPreview()>;
    // Runs on the window's thread with the built preview.
    using Show = std::function<void(const FolderPreview&)>;

    explicit PreviewBuilder(Post post);
    // Nothing reaches the window afterwards; a preview being built finishes alone, one waiting for a
    // thread is never built.
    ~PreviewBuilder();
    PreviewBuilder(const PreviewBuilder&) = delete;
    PreviewBuilder& operator=(const PreviewBuilder&) = delete;

    // The calls below are for the window's thread.
    void request(Build build, Show show);
    // Every preview requested so far is dropped.
    void drop();
    // A requested preview has neither been shown nor dropped yet.
    bool pending() const;

private:
    struct State;
    static void BuildWaiting(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};
