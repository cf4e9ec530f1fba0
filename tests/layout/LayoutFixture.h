// A memo in Arial 10 (Liberation Sans at 600 dpi: cell 75 + 18 = 93 pixels,
// W 78, a 46, blank 23) with the memo defaults GapX 2, GapY 1, LineSpacing 2,
// laid out through the shared text layout.
#pragma once

#include "layout/DrawText.h"
#include "layout/MemoLayout.h"
#include "model/Views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test {

struct MemoLayout : ::testing::Test {
    TfrxMemoView memo{nullptr};
    TfrxDrawText& layout = TfrxDrawText::Shared();

    void SetUp() override { memo.SetName("Memo1"); }

    // Lays the memo out at (0, 0) and gives its lines.
    std::vector<std::u16string> LayOut(std::u16string_view text, long double width, long double height = 1000)
    {
        memo.SetText(text);
        memo.SetBounds(0, 0, width, height);
        const TfrxDrawText::Guard lock(layout);
        LoadMemo(layout, memo, MemoTextRect(memo, 0, 0));
        std::vector<std::u16string> lines;
        for (const TfrxLaidLine& line : layout.LaidLines())
            lines.push_back(line.Text);
        return lines;
    }
};

inline std::u16string Repeat(std::u16string_view text, int count)
{
    std::u16string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

} // namespace orv::test
