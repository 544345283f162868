// The class filter of the roster and report windows, and a class as reports name it.
#include "ClassFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qmk::ClassFilter;

// A number takes the classes of that number, as the windows always took one; any other text the class
// written so; nothing or 0 every class. Reports add "班" only to a class that does not end in it.
TEST(ClassFilter, TakesANumberByValueAndAnyOtherClassAsItIsWritten)
{
    const std::vector<std::string> classes{"2", "02", "2a", "", "三", "12", "高二(3)班", "2023级1班", "2023级2班", "Ⅲ班"};
    using Taken = std::vector<std::string>;
    const struct {
        const char* filter;
        Taken taken;
        const char* shown;
        const char* named;
    } cases[] = {
        {"2", {"2", "02", "2a"}, "2", "2班"},
        {" 02 ", {"2", "02", "2a"}, "2", "2班"},
        {"2班", {"2", "02", "2a"}, "2", "2班"},
        {"0", classes, "0", ""},
        {"", classes, "0", ""},
        {"高二(3)班", {"高二(3)班"}, "高二(3)班", "高二(3)班"},
        {"2023级1班", {"2023级1班"}, "2023级1班", "2023级1班"},
        {"Ⅲ班", {"Ⅲ班"}, "Ⅲ班", "Ⅲ班"},
        {"三", {"三"}, "三", "三班"},
        {"2023", {"2023级1班", "2023级2班"}, "2023", "2023班"},
    };
    for (const auto& c : cases) {
        const ClassFilter filter = ClassFilter::FromText(c.filter);
        Taken taken;
        for (const std::string& className : classes) {
            if (filter.takes(className))
                taken.push_back(className);
        }
        EXPECT_EQ(taken, c.taken) << c.filter;
        EXPECT_EQ(filter.text(), c.shown) << c.filter;
        EXPECT_EQ(filter.reportText(), c.named) << c.filter;
        EXPECT_EQ(filter.takesEveryClass(), c.taken == classes) << c.filter;
    }
    EXPECT_EQ(qmk::ClassWithBan("初三(1)班"), "初三(1)班");
    EXPECT_EQ(qmk::ClassWithBan("3"), "3班");
}
