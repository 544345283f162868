// What the server does about one request, and its answers to a logged-in client's requests.
#pragma once

#include "CollabCodec.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qmk {

// The bytes of a reply, shared by every connection it goes out on until each has handed it over.
using ReplyBytes = std::shared_ptr<const std::string>;

// What the server answers with, asked for when a request comes: the essay window's grade and subject
// (UTF-8) and its grade's result file (empty when the grade has none).
struct ServedExam {
    std::string grade;
    std::string subject;
    std::filesystem::path resultFile;
};

// What handling one request gives: the bytes to write back, a line for the collaboration log, whether
// the list of logged-in accounts changed, whether the connection is to be closed once the reply is
// written, and a message for the serving teacher, who has to act on it.
struct ServerStep {
    ReplyBytes reply;
    std::optional<std::string> logLine; // UTF-8
    bool loggedInChanged = false;
    bool close = false;
    std::optional<std::string> message; // UTF-8
};

// The message's bytes as a reply; nothing for a message that is never sent.
ReplyBytes ReplyOf(const CollabMessage& message);

// A step that writes the reply back and does nothing else.
ServerStep SendStep(ReplyBytes reply);

// The exam-information reply, or a log line when a name does not fit its length field.
ServerStep InfoStep(const ServedExam& exam);
// The result reply with the file's bytes, or a log line when there is no file, it cannot be read, or it
// is longer than the reply's length can state; for a file too long, also a message for the teacher that
// says what to do.
ServerStep ResultStep(const std::filesystem::path& file);

} // namespace qmk
