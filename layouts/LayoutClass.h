// Declares the ten geometry getters a layout class overrides.
#pragma once

#include "Card.h"

// Pasted into a layout class's body; the bodies come from GRIDORA_LAYOUT_GETTERS_DEFINITION, which
// reads one constant LayoutGeometry. The four getters taking a question number answer only for
// questions 1..getmaxanswernum().
#define GRIDORA_LAYOUT_GETTERS_DECLARATION                \
    int getmaxanswernum() const override;                 \
    int getcodenum() const override;                      \
    int getxnum() const override;                         \
    int getynum() const override;                         \
    int getcodex() const override;                        \
    int getcodey() const override;                        \
    int getrord(int question) const override;             \
    int getpointx(int question) const override;           \
    int getpointy(int question) const override;           \
    int getpointsize(int question) const override;
