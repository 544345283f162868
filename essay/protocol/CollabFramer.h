// Cuts the bytes one connection receives into whole collaboration messages.
#pragma once

#include "CollabCodec.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// Which end reads: a server reads requests, a client replies. "0001" is a login request to the one and
// a login reply to the other.
enum class CollabReader { Server, Client };

// A message is complete once the bytes its length fields call for have arrived, however the sender's
// writes were split or joined on the way. No field is read beyond the received bytes. A code the
// reader does not know, or a result length that is not six digits, discards everything buffered.
class CollabFramer {
public:
    explicit CollabFramer(CollabReader reader) : m_reader(reader) {}

    void Append(std::string_view bytes);
    // The next complete message, or nothing until more bytes arrive.
    std::optional<CollabMessage> Next();
    std::size_t Buffered() const { return m_buffer.size() - m_head; }

private:
    CollabReader m_reader;
    std::string m_buffer;
    std::size_t m_head = 0; // start of the first message not taken yet; the bytes before it go on Append
};

} // namespace qmk
