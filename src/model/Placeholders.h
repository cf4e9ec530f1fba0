// The placeholders that preparation leaves in prepared pages for what is
// known only when they are exported: the page count and the copy's name.
#pragma once

namespace orv {

class TfrxComponent;

// Every memo on a prepared page, nested ones included, fills its
// placeholders (TfrxCustomMemoView::ReplacePlaceholders). The export calls it
// for each page it writes, with the number of prepared pages and the copy
// number.
void ReplacePlaceholders(TfrxComponent& page, int totalPages, int copy);

} // namespace orv
