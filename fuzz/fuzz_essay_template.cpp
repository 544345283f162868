// An essay question template (*.tpl) as the essay window imports it. Besides the sanitizers, it checks that
// a template is either read whole, with no more questions than a sheet can have, or refused with a reason
// and nothing read.
#include "FuzzInput.h"
#include "SubjectiveQuestionRules.h"
#include "SubjectiveTemplateFile.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qmk::TemplateLoad load = qmk::ReadTemplateFile(fuzz::WriteInput("t.tpl", data, size));
    const bool held = load.failure.empty()
        ? load.questions.size() <= static_cast<std::size_t>(qmk::kMaxSubjectiveQuestions)
        : load.questions.empty();
    if (!held) {
        std::fprintf(stderr, "broken: %zu questions read, failure \"%s\"\n", load.questions.size(),
                     load.failure.c_str());
        std::abort();
    }
    return 0;
}
