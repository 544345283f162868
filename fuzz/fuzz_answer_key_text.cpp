// The answer key entered as text, with each separator the window offers.
#include "FuzzInput.h"
#include "AnswerKeyText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the separator and the sheet's question count.
    constexpr qmk::KeyTextSeparator kSeparators[] = {qmk::KeyTextSeparator::Tab, qmk::KeyTextSeparator::Comma,
                                                     qmk::KeyTextSeparator::Blank};
    const qmk::KeyTextSeparator separator = kSeparators[data[0] % 3];
    const int maxQuestion = 20 + data[0] / 3 % 200;
    qmk::ParseAnswerKeyText(fuzz::Text(data + 1, size - 1), separator, maxQuestion);
    return 0;
}
