// The local date, taken once per save so that every text of one save carries the same day.
#include "CalendarDate.h"

#include <ctime>

CalendarDate CalendarDate::Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string CalendarDate::Text() const
{
    return std::to_string(year) + "年-" + std::to_string(month) + "月-" + std::to_string(day) + "号";
}
