// The report's outline as PDF bookmarks: the items whose pages were
// exported, numbered in the order they are written so that references to
// later siblings and children are known in advance.
#include "pdf/PdfDocument.h"

#include "model/PreviewPages.h"
#include "model/Report.h"
#include "pdf/PdfNotation.h"
#include "platform/Text.h"

#include <cmath>

namespace orv {
namespace {

// One outline item: Page is the report page index, -1 until read; Top is its position on that page
// in report pixels; Number is the object number the item is given before any item is written.
struct TfrxPDFOutlineNode {
    int Number = 0;
    int Page = -1;
    int Top = 0;
    std::u16string Title;
    std::vector<TfrxPDFOutlineNode> Children;
};

// The current level's items and their subtrees, leaving out the items on
// pages that were not exported.
void ReadLevel(TfrxOutline& outline, const std::map<int, int>& exported, std::vector<TfrxPDFOutlineNode>& into)
{
    for (int i = 0; i < outline.ItemCount(); ++i) {
        TfrxPDFOutlineNode node;
        std::string text;
        outline.ItemAt(i, text, node.Page, node.Top);
        // An item on a page that was not exported is dropped with its whole subtree, because its
        // children are never read.
        if (!exported.count(node.Page))
            continue;
        node.Title = Cp1252ToUtf16(text);
        // EnterItem and LevelUp bracket the recursion, so the outline is back at this level before
        // the next index is read.
        outline.EnterItem(i);
        ReadLevel(outline, exported, node.Children);
        outline.LevelUp();
        into.push_back(std::move(node));
    }
}

// Numbers in preorder, each node before its children and its children before its next sibling.
// This is the order the write lambda opens objects in, so each Number names the object written for
// that node.
void Number(std::vector<TfrxPDFOutlineNode>& nodes, int& next)
{
    for (TfrxPDFOutlineNode& node : nodes) {
        node.Number = next++;
        Number(node.Children, next);
    }
}

std::string Ref(int number)
{
    // Generation 0 is always used, so 12 becomes "12 0 R".
    return std::to_string(number) + " 0 R";
}

} // namespace

int TPdfDocument::WriteOutline()
{
    TfrxOutline& outline = FReport.PreviewPages().Outline();
    // The reader walks the outline level by level, so it starts from the root.
    outline.LevelRoot();
    std::vector<TfrxPDFOutlineNode> items;
    ReadLevel(outline, FPageObjectOf, items);
    // When no item survives the filter, no outline object is written and 0 is returned.
    if (items.empty())
        return 0;
    const int root = FOut.BeginNewObject();
    // Items are numbered from the object after the root, so a root of 40 gives the first item 41.
    int next = root + 1;
    Number(items, next);
    FOut.Line("<<");
    FOut.Line("/Type /Outlines");
    // /Count counts only the top-level items, not their descendants.
    FOut.Line("/Count " + std::to_string(items.size()));
    FOut.Line("/First " + Ref(items.front().Number));
    FOut.Line("/Last " + Ref(items.back().Number));
    FOut.Line(">>");
    FOut.EndObject();
    auto write = [&](auto& self, const std::vector<TfrxPDFOutlineNode>& level, int parent) -> void {
        for (std::size_t i = 0; i < level.size(); ++i) {
            const TfrxPDFOutlineNode& node = level[i];
            FOut.BeginNewObject();
            FOut.Line("<<");
            FOut.Line("/Title " + FOut.TextString(node.Title));
            FOut.Line("/Parent " + Ref(parent));
            if (i > 0)
                FOut.Line("/Prev " + Ref(level[i - 1].Number));
            if (i + 1 < level.size())
                FOut.Line("/Next " + Ref(level[i + 1].Number));
            if (!node.Children.empty()) {
                FOut.Line("/First " + Ref(node.Children.front().Number));
                FOut.Line("/Last " + Ref(node.Children.back().Number));
                FOut.Line("/Count " + std::to_string(node.Children.size()));
            }
            // The destination's y runs up from the page foot: a page 842 points high with Top 100
            // gives 842 - 75 = 767.
            const long double y = FPageHeightOf.at(node.Page) - node.Top * 0.75L;
            FOut.Line("/Dest [" + Ref(FPageObjectOf.at(node.Page)) + " /XYZ 0 " +
                      std::to_string(static_cast<long long>(std::nearbyint(y))) + " 0]");
            FOut.Line(">>");
            FOut.EndObject();
            // Children are written right after their parent, with the parent's Number as their
            // /Parent.
            self(self, node.Children, node.Number);
        }
    };
    write(write, items, root);
    return root;
}

} // namespace orv
