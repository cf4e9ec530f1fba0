// The outline of prepared pages: nested "item" elements (text, page, top)
// under the "outline" element of the prepared report, and a cursor that the
// engine moves as it enters and leaves levels.
#pragma once

#include <functional>
#include <string>

namespace orv {

class TfrxXMLItem;

class TfrxOutline {
public:
    // Root gives the "outline" element (made when first needed); Page gives
    // the page that new items point to.
    TfrxOutline(std::function<TfrxXMLItem&()> root, std::function<int()> page);

    // A child of the current item that becomes current.
    void AddItem(const std::string& text, int top);
    void LevelRoot() { FCurrent = nullptr; }
    // To the current item's parent, never above the root.
    void LevelUp();
    // To the current item's child Index (the list index error outside the children).
    void EnterItem(int index);
    int ItemCount();
    void ItemAt(int index, std::string& text, int& page, int& top);
    // The current item's last child, or none: where a block that may move begins.
    TfrxXMLItem* CurrentOutlinePosition();
    // The items after From among its siblings (all children of the current
    // item when From is none), with their descendants, move to the next page
    // and by NewTop minus the top of the first of them.
    void ShiftOutline(TfrxXMLItem* from, int newTop);

    // The current item; whoever removes items from the outline goes back
    // to the root first.
    TfrxXMLItem& Current();

private:
    std::function<TfrxXMLItem&()> FRoot;
    std::function<int()> FPage;
    TfrxXMLItem* FCurrent = nullptr; // none: the root
};

// An integer attribute as prepared pages write it; 0 when absent or unreadable.
int IntAttr(const TfrxXMLItem& item, const char* name);

} // namespace orv
