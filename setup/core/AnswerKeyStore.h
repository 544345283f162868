// Moving a whole answer key into and out of the application object's key slots.
#pragma once

#include "AnswerKeyItem.h"

#include <span>
#include <vector>

class CQMKApp;

namespace qmk {

// Writes item i into key slot i+1 and sets the question count. Slots after the key are cleared, so
// the stored key is exactly these items. Returns false, storing nothing, for more items than slots.
bool StoreAnswerKey(CQMKApp& app, std::span<const AnswerKeyItem> items);

// The stored key: slots 1..m_nQuestionCount.
std::vector<AnswerKeyItem> StoredAnswerKey(const CQMKApp& app);

} // namespace qmk
