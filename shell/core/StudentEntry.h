// One student of a grade's roster.
#pragma once

#include <string>

struct StudentEntry {
    std::string strCode;  // exam number
    std::string strName;
    std::string strClass;
};
