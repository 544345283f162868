// The 38 built-in answer-sheet layouts of the Gridora library, one class per printed sheet type.
#pragma once

#include "LayoutClass.h"

// Each class derives from Card alone and holds no data; the *_mini sheets are the full ones
// printed without their three top rows.
#define GRIDORA_BUILT_IN_LAYOUT(name)         \
    class GRIDORA_EXPORT name : public Card { \
    public:                                   \
        GRIDORA_LAYOUT_GETTERS_DECLARATION    \
    }

GRIDORA_BUILT_IN_LAYOUT(card20v);
GRIDORA_BUILT_IN_LAYOUT(card20h);
GRIDORA_BUILT_IN_LAYOUT(card30v);
GRIDORA_BUILT_IN_LAYOUT(card30h);
GRIDORA_BUILT_IN_LAYOUT(card40v);
GRIDORA_BUILT_IN_LAYOUT(card40h);
GRIDORA_BUILT_IN_LAYOUT(card50v);
GRIDORA_BUILT_IN_LAYOUT(card50h);
GRIDORA_BUILT_IN_LAYOUT(card60v);
GRIDORA_BUILT_IN_LAYOUT(card60h);
GRIDORA_BUILT_IN_LAYOUT(card70v);
GRIDORA_BUILT_IN_LAYOUT(card70h);
GRIDORA_BUILT_IN_LAYOUT(card75v);
GRIDORA_BUILT_IN_LAYOUT(card75h);
GRIDORA_BUILT_IN_LAYOUT(card80v);
GRIDORA_BUILT_IN_LAYOUT(card80h);
GRIDORA_BUILT_IN_LAYOUT(card90v);
GRIDORA_BUILT_IN_LAYOUT(card90h);
GRIDORA_BUILT_IN_LAYOUT(card100v);
GRIDORA_BUILT_IN_LAYOUT(card100h);

GRIDORA_BUILT_IN_LAYOUT(card20v_mini);
GRIDORA_BUILT_IN_LAYOUT(card20h_mini);
GRIDORA_BUILT_IN_LAYOUT(card30v_mini);
GRIDORA_BUILT_IN_LAYOUT(card30h_mini);
GRIDORA_BUILT_IN_LAYOUT(card40v_mini);
GRIDORA_BUILT_IN_LAYOUT(card40h_mini);
GRIDORA_BUILT_IN_LAYOUT(card50v_mini);
GRIDORA_BUILT_IN_LAYOUT(card50h_mini);
GRIDORA_BUILT_IN_LAYOUT(card60v_mini);
GRIDORA_BUILT_IN_LAYOUT(card60h_mini);
GRIDORA_BUILT_IN_LAYOUT(card70v_mini);
GRIDORA_BUILT_IN_LAYOUT(card70h_mini);
GRIDORA_BUILT_IN_LAYOUT(card75v_mini);
GRIDORA_BUILT_IN_LAYOUT(card75h_mini);
GRIDORA_BUILT_IN_LAYOUT(card80v_mini);
GRIDORA_BUILT_IN_LAYOUT(card80h_mini);
GRIDORA_BUILT_IN_LAYOUT(card90v_mini);
GRIDORA_BUILT_IN_LAYOUT(card90h_mini);

#undef GRIDORA_BUILT_IN_LAYOUT
