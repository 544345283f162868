// The sheet types the program offers and the one place that creates a layout from its class name.
#pragma once

#include "Card.h"

#include <memory>
#include <span>
#include <string_view>

struct CardType {
    std::string_view displayName;   // what the teacher picks, e.g. "20题答题卡竖选"
    std::string_view className;     // what m_strLayoutClass holds, e.g. "card20v"
    std::string_view samplePicture; // relative to the working directory
};

// The 41 sheet types in the order every lookup and list uses.
std::span<const CardType> CardTypeTable();

// Exact, whole-string, case-sensitive lookups; null when no row matches.
const CardType* FindCardTypeByDisplayName(std::string_view displayName);
const CardType* FindCardTypeByClassName(std::string_view className);

// A new layout of the named class, owned by the caller; null for a name outside the table.
std::unique_ptr<Card> CreateCard(std::string_view className);
