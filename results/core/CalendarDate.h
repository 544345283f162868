// A calendar day as the result files print it.
#pragma once

#include <string>

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31

    // The local date of this moment.
    static CalendarDate Today();
    // "%d年-%d月-%d号", without leading zeros.
    std::string Text() const;
};
