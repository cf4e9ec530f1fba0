// A memo whose text is a number of lines of a fixed height, so that the
// layout tests can stretch and split it without real fonts.
#pragma once

#include "model/Views.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::test {

class LinedMemo : public TfrxMemoView {
public:
    LinedMemo(TComponent* owner, int lines, long double lineHeight)
        : TfrxMemoView(owner), FLines(lines), FLineHeight(lineHeight)
    {
        StretchMode = smActualHeight;
    }

    long double CalcHeight() override { return FLines * FLineHeight; }
    void BeginParts() override { FNext = 1; }
    // Keeps the lines that fit, shown as "lines A-B".
    long double TakePart() override
    {
        const int fit = static_cast<int>(std::floor(Height() / FLineHeight + 1e-9L));
        const int count = std::min(fit, FLines - FNext + 1);
        if (count <= 0)
            return Height();
        SetAnsiText("lines " + std::to_string(FNext) + "-" + std::to_string(FNext + count - 1));
        FNext += count;
        return Height() - count * FLineHeight;
    }

private:
    int FLines;
    long double FLineHeight;
    int FNext = 1;
};

} // namespace orv::test
