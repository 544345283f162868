// The key slots in use, as every writer of key-dependent files walks them.
#pragma once

#include "QMKApp.h"

#include <algorithm>

// Slots 1..n of the key are in use; a count outside the key's capacity is clamped to it.
inline int KeySlotCount(const CQMKApp& key)
{
    return std::clamp(key.m_nQuestionCount, 0, CQMKApp::kMaxQuestions);
}
