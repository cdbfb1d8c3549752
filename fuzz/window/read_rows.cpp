// Answers of the terminal to the full read, judged and applied by the row of
// the read table they answer: the first two bytes choose the row, the rest is
// the answer.
#include "window.h"

#include "transfer/readtable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    TGpsConfForm& form = FuzzWindow();
    const std::vector<TReadRow>& table = ReadTable();
    const TReadRow& row = table[(size_t(data[0]) << 8 | data[1]) % table.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    TReadAnswer answer;
    answer.Text = text;
    if (JudgeReadAnswer(form, row, text, answer) == TReadVerdict::Accepted && row.Apply)
        row.Apply(form, answer);
    ForgetFuzzLog(form);
    return 0;
}
