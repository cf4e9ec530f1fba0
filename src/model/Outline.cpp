/*
 * Builds and walks the outline tree of prepared pages through a cursor. FCurrent being null stands
 * for the root, which is fetched through the FRoot callback on each use. AddItem appends under the
 * cursor and moves into the new item, and LevelUp moves back toward the root. ShiftOutline moves a
 * trailing run of siblings, with all their descendants, to the next page.
 */
#include "model/Outline.h"

#include "xml/XmlItem.h"
#include "platform/NumberFormat.h"

namespace orv {

namespace {

constexpr const char* kItemTag = "item";

void ShiftItem(TfrxXMLItem& item, int by)
{
    // Whatever the value of by, the page always advances by exactly one.
    item.SetAttr("page", std::to_string(IntAttr(item, "page") + 1));
    item.SetAttr("top", std::to_string(IntAttr(item, "top") + by));
    for (int i = 0; i < item.ChildCount(); ++i)
        ShiftItem(item.ChildAt(i), by);
}

} // namespace

int IntAttr(const TfrxXMLItem& item, const char* name)
{
    std::int32_t value = 0;
    return TryStrToInt(item.GetAttr(name), value) ? value : 0;
}

TfrxOutline::TfrxOutline(std::function<TfrxXMLItem&()> root, std::function<int()> page)
    : FRoot(std::move(root)), FPage(std::move(page))
{
}

TfrxXMLItem& TfrxOutline::Current()
{
    return FCurrent ? *FCurrent : FRoot();
}

void TfrxOutline::AddItem(const std::string& text, int top)
{
    TfrxXMLItem& item = Current().NewChild(kItemTag);
    item.SetAttr("text", text);
    item.SetAttr("page", std::to_string(FPage()));
    item.SetAttr("top", std::to_string(top));
    FCurrent = &item;
}

void TfrxOutline::LevelUp()
{
    TfrxXMLItem& current = Current();
    // At the root the cursor stays where it is.
    if (&current == &FRoot())
        return;
    TfrxXMLItem* parent = current.ParentItem();
    // A parent that is the root element becomes null again, so Current fetches the root afresh.
    FCurrent = parent == &FRoot() ? nullptr : parent;
}

void TfrxOutline::EnterItem(int index)
{
    FCurrent = &Current().ChildAt(index);
}

int TfrxOutline::ItemCount()
{
    return Current().ChildCount();
}

void TfrxOutline::ItemAt(int index, std::string& text, int& page, int& top)
{
    const TfrxXMLItem& item = Current().ChildAt(index);
    text = item.GetAttr("text");
    page = IntAttr(item, "page");
    top = IntAttr(item, "top");
}

TfrxXMLItem* TfrxOutline::CurrentOutlinePosition()
{
    TfrxXMLItem& current = Current();
    // This is the last child, after which later AddItem calls append. ShiftOutline later moves the
    // items that follow it.
    return current.ChildCount() == 0 ? nullptr : &current.ChildAt(current.ChildCount() - 1);
}

void TfrxOutline::ShiftOutline(TfrxXMLItem* from, int newTop)
{
    TfrxXMLItem& parent = from && from->ParentItem() ? *from->ParentItem() : Current();
    const int first = from ? parent.IndexOfChild(*from) + 1 : 0;
    // A From that IndexOfChild does not find under its parent (index -1 or less) shifts nothing.
    if (first <= 0 && from)
        return;
    if (first >= parent.ChildCount())
        return;
    // Example: the first item's top is 700 and newTop is 20, so by is -680. Every moved item and
    // descendant goes to the next page with its top reduced by 680.
    const int by = newTop - IntAttr(parent.ChildAt(first), "top");
    for (int i = first; i < parent.ChildCount(); ++i)
        ShiftItem(parent.ChildAt(i), by);
}

} // namespace orv
