// Which students a class filter takes: every class, the classes of a number, or one class as it is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// A class's number where it is written as one: digits alone or followed by "班" ("02", "3班"); nothing for
// a class written as text ("初三(1)班", "2023级1班"), whose leading digits are no class number.
std::optional<int> WrittenClassNumber(std::string_view className);

// The class as reports name it: "班" after it unless it ends in "班" already ("3" → "3班", "高二(3)班" as
// it is).
std::string ClassWithBan(std::string_view className);

class ClassFilter {
public:
    // Every class.
    ClassFilter() = default;

    // What a window's class field holds: nothing or 0 takes every class; a class number ("2", "02", "2班")
    // the classes whose leading integer it is, "2", "02" and "2a" alike, as the windows always took a
    // number; any other text the class written so, blanks around it aside ("高二(3)班").
    static ClassFilter FromText(std::string_view text);

    bool takesEveryClass() const { return !m_number && m_class.empty(); }
    bool takes(std::string_view className) const;

    // As the field shows it: "0" for every class, "3", "高二(3)班".
    std::string text() const;
    // As reports name it: "3班", "高二(3)班"; nothing for every class.
    std::string reportText() const;

    bool operator==(const ClassFilter&) const = default;

private:
    std::optional<int> m_number; // a class number other than 0
    std::string m_class;         // a class written as text
};

} // namespace qmk
