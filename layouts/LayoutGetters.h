// Defines a layout class's ten geometry getters over one constant LayoutGeometry.
#pragma once

#include "LayoutGeometry.h"

// The layout classes hold no data: each getter reads the class's constant geometry.
#define GRIDORA_LAYOUT_GETTERS_DEFINITION(cls, geometry)                         \
    int cls::getmaxanswernum() const { return (geometry).questionCount; }        \
    int cls::getcodenum() const { return gridora::kExamNumberDigits; }                    \
    int cls::getxnum() const { return (geometry).columns; }                      \
    int cls::getynum() const { return (geometry).rows; }                         \
    int cls::getcodex() const { return (geometry).codeColumn; }                  \
    int cls::getcodey() const { return (geometry).codeRow; }                     \
    int cls::getrord(int question) const { return (geometry).Direction(question); } \
    int cls::getpointx(int question) const { return (geometry).Column(question); }  \
    int cls::getpointy(int question) const { return (geometry).Row(question); }     \
    int cls::getpointsize(int question) const { return (geometry).Options(question); }
