// Prompt and option count of the answer pickers.
#include "AnswerKeyOptions.h"

#include "CardCatalog.h"

namespace qmk {

std::string ChoicePrompt(int question)
{
    return "请输入第【" + std::to_string(question) + "】题的答案";
}

int OfferedOptionCount(int printedOptions)
{
    // A printed count of 1 to 7 stands; 0, a negative count or 8 and above offers all kMaxOptions
    // letters, so 4 offers A..D while 0 and 9 offer A..H.
    return printedOptions >= 1 && printedOptions < kMaxOptions ? printedOptions : kMaxOptions;
}

int OfferedOptionCount(std::string_view layoutClass, int question)
{
    const auto card = CreateCard(layoutClass);
    return OfferedOptionCount(card ? card->getpointsize(question) : kMaxOptions);
}

} // namespace qmk
