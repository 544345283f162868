// The customer's own answer sheets, customcard1 to customcard5, built on the layout interface.
#pragma once

#include "LayoutClass.h"

// Unlike the built-in layouts these classes implement all thirteen getters themselves.
#define GRIDORA_CUSTOM_CARD(name)                                  \
    class GRIDORA_EXPORT name : public Card {                      \
    public:                                                        \
        GRIDORA_LAYOUT_GETTERS_DECLARATION                         \
        int getsubjectiveitemscorex(int item) const override;      \
        int getsubjectiveitemscorey(int item) const override;      \
        int getsubjectiveitemscorevorh(int item) const override;   \
    }

GRIDORA_CUSTOM_CARD(customcard1);
GRIDORA_CUSTOM_CARD(customcard2);
GRIDORA_CUSTOM_CARD(customcard3);
GRIDORA_CUSTOM_CARD(customcard4);
GRIDORA_CUSTOM_CARD(customcard5);

#undef GRIDORA_CUSTOM_CARD
