/*
 * Implements the tree behind every model component. Each component has a parent and an ordered
 * list of children (FObjects). A name index for the whole tree is built lazily and kept only at
 * the root. Children can inherit their parent's font, geometry setters obey design-mode
 * restrictions, and child views can be aligned inside their parent. SetParent is where a component
 * moves between trees: it unhooks the component from the old list and index, links it into the new
 * ones, hands ownership to the new report and reapplies the inherited font. Destruction detaches a
 * component first, then deletes its children one at a time, each of which removes itself from the
 * list. The file also holds the base class descriptions and adds the model classes to the class
 * registry when the model is linked in.
 */
#include "model/Component.h"

#include "core/PropertyRegistry.h"
#include "model/ComponentProperties.h"
#include "model/ModelMessages.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace orv {

void RegisterModelClasses(); // ModelClasses.cpp

namespace {

// Wherever the model is linked in, the class registry knows its classes.
[[maybe_unused]] const bool kModelClassesAdded = (AddClassSource(&RegisterModelClasses), true);

// A component made inside another one belongs to that one's report.
TComponent* PlatformOwner(TComponent* AOwner)
{
    // When the owner is a model component, the platform owner becomes that component's report,
    // which is null if the component belongs to no report.
    if (auto* parent = dynamic_cast<TfrxComponent*>(AOwner))
        return parent->OwnerReport();
    // Any other owner, including null, is kept as given.
    return AOwner;
}

// Depth-first preorder: each child is added before its own descendants. The component itself is
// not added.
void CollectAll(const TfrxComponent& c, std::vector<TfrxComponent*>& out)
{
    for (TfrxComponent* child : c.Objects()) {
        out.push_back(child);
        CollectAll(*child, out);
    }
}

// Uses the same depth-first order as CollectAll, so the first match is the one nearest the front
// of the tree walk.
TfrxComponent* FindIn(const TfrxComponent& c, std::string_view name)
{
    for (TfrxComponent* child : c.Objects()) {
        if (SameText(child->Name(), name))
            return child;
        if (TfrxComponent* found = FindIn(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// The order of these names defines the enumeration's members.
const TEnumInfo& RestrictionEnum()
{
    static const TEnumInfo info("TfrxRestriction",
                                {"rfDontModify", "rfDontSize", "rfDontMove", "rfDontDelete", "rfDontEdit"});
    return info;
}

const TClassInfo& TfrxComponent::StaticClass()
{
    static const auto info = MakeClass<TfrxComponent>("TfrxComponent", &TComponent::StaticClass(), [](auto&) {});
    return *info;
}

const TClassInfo& TfrxReportComponent::StaticClass()
{
    static const auto info =
        MakeClass<TfrxReportComponent>("TfrxReportComponent", &TfrxComponent::StaticClass(),
                                       [](auto& b) { b.String("Description", &TfrxReportComponent::Description); });
    return *info;
}

const TClassInfo& TfrxDialogComponent::StaticClass()
{
    static const auto info =
        MakeClass<TfrxDialogComponent>("TfrxDialogComponent", &TfrxReportComponent::StaticClass(), [](auto& b) {
            b.Extended("Left", &TfrxDialogComponent::Left, &TfrxDialogComponent::SetLeft);
            b.Extended("Top", &TfrxDialogComponent::Top, &TfrxDialogComponent::SetTop);
        });
    return *info;
}

const TClassInfo& TfrxDialogControl::StaticClass()
{
    static const auto info =
        MakeClass<TfrxDialogControl>("TfrxDialogControl", &TfrxReportComponent::StaticClass(), [](auto& b) {
            AddGeometryProperties(b);
            AddFontProperty(b);
            AddParentFontProperty(b);
            AddVisibleProperty(b);
        });
    return *info;
}

// The platform owner may be the report, while the tree parent is always AOwner itself when AOwner
// is a model component. The font hook is installed before SetParent, because SetParent can assign
// the parent's font.
TfrxComponent::TfrxComponent(TComponent* AOwner) : TComponent(PlatformOwner(AOwner))
{
    FFont.OnChange = [this] { FontChanged(); };
    if (auto* parent = dynamic_cast<TfrxComponent*>(AOwner))
        SetParent(parent);
}

TfrxComponent::~TfrxComponent()
{
    // After SetParent(nullptr) below, this object is a root without an index, so the children
    // deleted afterwards find no index to update.
    BeginDestroy();
    FTreeIndex.reset(); // the children leave no index behind them as they go
    // From here on, a font change no longer runs FontChanged on this object.
    FFont.OnChange = nullptr;
    SetParent(nullptr);
    DestroyChildren();
}

void TfrxComponent::DestroyChildren()
{
    // Each deleted child detaches itself in its destructor through SetParent, which searches the
    // sibling list from the back, so it is found at the first step.
    while (!FObjects.empty())
        delete FObjects.back(); // the child leaves the list as it goes
}

void TfrxComponent::Clear()
{
    // The list is copied because deleting a child erases it from FObjects during the loop.
    std::vector<TfrxComponent*> children = FObjects;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children that come from an ancestor are kept and only emptied recursively; all other
        // children are deleted. Going in reverse keeps each erase at the back of the list.
        if ((*it)->FromAncestor)
            (*it)->Clear();
        else
            delete *it;
    }
}

void TfrxComponent::SetName(const std::string& value)
{
    // A name that SameText considers equal to the current one changes nothing.
    if (SameText(value, Name()))
        return;
    // An empty name skips both checks. A non-empty name must be unused across the whole owning
    // report, and components from an ancestor cannot take one.
    if (!value.empty()) {
        if (TfrxReport* report = OwnerReport()) {
            TfrxComponent* other = report->FindObject(value);
            if (other && other != this)
                throw EDuplicateName(msg::prDupl);
        }
        if (FromAncestor)
            throw Exception(FormatMessage(msg::clCantRen, {Name()}));
    }
    ValidateName(value);
    ChangeName(value);
}

void TfrxComponent::SetParent(TfrxComponent* value)
{
    if (value == FParent)
        return;
    // Walks up from the new parent, so a component cannot be placed under itself or under any of
    // its descendants. For example, setting A's parent to its grandchild G finds A two steps up
    // from G, and the call throws.
    for (TfrxComponent* p = value; p; p = p->FParent)
        if (p == this)
            throw Exception(FormatMessage(msg::CircularParent, {Name()}));
    if (FParent) {
        // The removal runs while FParent still leads to the old root, because BuiltTreeIndex finds
        // the index through Root().
        if (TNameIndex* index = BuiltTreeIndex())
            IndexSubtree(*index, false);
        // Searched from the end: children go in the reverse order of their
        // making, so destroying a band of many views is not quadratic.
        auto& siblings = FParent->FObjects;
        auto it = std::find(siblings.rbegin(), siblings.rend(), this);
        if (it != siblings.rend())
            siblings.erase(std::next(it).base());
    }
    FParent = value;
    if (!value)
        return;
    // Lookups now go through the new root's index, so an index this subtree built while it was a
    // root is dropped.
    FTreeIndex.reset(); // no longer a root
    value->FObjects.push_back(this);
    // The subtree is added only after FParent and the child list are updated, so Root() reaches
    // the new tree's index.
    if (TNameIndex* index = BuiltTreeIndex())
        IndexSubtree(*index, true);
    // A component moved into another report belongs to that report from now on.
    TfrxReport* report = value->OwnerReport();
    // Ownership moves to the new report only when the current owner is null or another report;
    // components with any other owner keep it.
    if (report && Owner() != report && (!Owner() || dynamic_cast<TfrxReport*>(Owner())))
        report->InsertComponent(this);
    // Reapplies inheritance, so a child that inherits its font takes the new parent's font.
    SetParentFont(FParentFont);
}

void TfrxComponent::MoveChild(TfrxComponent* child, std::size_t index)
{
    auto it = std::find(FObjects.begin(), FObjects.end(), child);
    if (it == FObjects.end())
        return;
    FObjects.erase(it);
    // The index is clamped after the erase. For example, with three children, moving the first to
    // index 10 leaves two and inserts at 2, which is the end. A child not in the list is ignored.
    FObjects.insert(FObjects.begin() + static_cast<std::ptrdiff_t>(std::min(index, FObjects.size())), child);
}

std::vector<TfrxComponent*> TfrxComponent::AllObjects() const
{
    std::vector<TfrxComponent*> all;
    CollectAll(*this, all);
    return all;
}

TfrxComponent* TfrxComponent::FindObject(std::string_view name) const
{
    // An empty name bypasses the index and uses the depth-first walk.
    if (name.empty())
        return FindIn(*this, name);
    TfrxComponent* below = nullptr;
    int count = 0;
    // The index covers the whole tree from the root, so each candidate is kept only if this
    // component is a strict ancestor of it.
    for (TComponent* c : TreeIndex().Find(name)) {
        auto* candidate = static_cast<TfrxComponent*>(c);
        for (const TfrxComponent* p = candidate->FParent; p; p = p->FParent)
            if (p == this) {
                below = candidate;
                ++count;
                break;
            }
    }
    // Names alike in one tree (components of no report): the first in
    // depth-first order wins.
    return count > 1 ? FindIn(*this, name) : below;
}

const TfrxComponent& TfrxComponent::Root() const
{
    const TfrxComponent* c = this;
    while (c->FParent)
        c = c->FParent;
    return *c;
}

// Returns null until TreeIndex has built the index, so callers keep an index up to date only when
// one exists.
TNameIndex* TfrxComponent::BuiltTreeIndex() const
{
    return Root().FTreeIndex.get();
}

TNameIndex& TfrxComponent::TreeIndex() const
{
    const TfrxComponent& root = Root();
    // Built from the root's descendants only; the root itself never enters its own index, since a
    // component is added only once it has a parent.
    if (!root.FTreeIndex) {
        root.FTreeIndex = std::make_unique<TNameIndex>();
        for (TfrxComponent* c : root.AllObjects())
            root.FTreeIndex->Add(c->Name(), c);
    }
    return *root.FTreeIndex;
}

// Adds or removes this component and every descendant under their current names.
void TfrxComponent::IndexSubtree(TNameIndex& index, bool add)
{
    auto enter = [&index, add](TfrxComponent* c) {
        if (add)
            index.Add(c->Name(), c);
        else
            index.Remove(c->Name(), c);
    };
    enter(this);
    for (TfrxComponent* c : AllObjects())
        enter(c);
}

void TfrxComponent::NameChanged(const std::string& oldName)
{
    // A root is not in any index, so there is nothing to update.
    if (!FParent)
        return;
    if (TNameIndex* index = BuiltTreeIndex()) {
        index->Remove(oldName, this);
        index->Add(Name(), this);
    }
}

TfrxPage* TfrxComponent::Page() const
{
    // Starts with the component itself, so a page returns itself.
    for (const TfrxComponent* c = this; c; c = c->FParent)
        if (auto* page = dynamic_cast<TfrxPage*>(const_cast<TfrxComponent*>(c)))
            return page;
    return nullptr;
}

TfrxReport* TfrxComponent::OwnerReport() const
{
    for (const TfrxComponent* c = this; c; c = c->FParent)
        if (TfrxReport* report = c->AsReport())
            return report;
    return nullptr;
}

bool TfrxComponent::Moves() const
{
    // Restrictions apply only in design mode; otherwise geometry always changes.
    return !(DesignMode && Restrictions.Has(rfDontMove));
}

bool TfrxComponent::Sizes() const
{
    return !(DesignMode && Restrictions.Has(rfDontSize));
}

void TfrxComponent::SetLeft(long double value)
{
    // A blocked move is silently ignored, with no error.
    if (Moves())
        FLeft = value;
}

void TfrxComponent::SetTop(long double value)
{
    if (Moves())
        FTop = value;
}

void TfrxComponent::SetWidth(long double value)
{
    if (Sizes())
        FWidth = value;
}

void TfrxComponent::SetHeight(long double value)
{
    if (Sizes())
        FHeight = value;
}

// Each part is checked on its own. With rfDontMove set in design mode, the size still changes
// while the position stays.
void TfrxComponent::SetBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight)
{
    SetLeft(ALeft);
    SetTop(ATop);
    SetWidth(AWidth);
    SetHeight(AHeight);
}

long double TfrxComponent::AbsLeft() const
{
    // Sums Left up the parent chain and stops below a dialog page, whose own offset is not added.
    // For example, Left 10 inside a band at Left 20 on a page at Left 0 gives 30.
    if (!FParent || dynamic_cast<const TfrxDialogPage*>(FParent))
        return FLeft;
    return FLeft + FParent->AbsLeft();
}

long double TfrxComponent::AbsTop() const
{
    if (!FParent || dynamic_cast<const TfrxDialogPage*>(FParent))
        return FTop;
    return FTop + FParent->AbsTop();
}

void TfrxComponent::SetFont(const TFont& font)
{
    // Because the hook clears FParentFont, setting a font explicitly ends inheritance.
    FFont.Assign(font); // the change hook clears ParentFont
}

void TfrxComponent::SetParentFont(bool value)
{
    // Assign runs the change hook, which clears FParentFont, so the flag is stored only
    // afterwards, or inheritance would be lost at once.
    if (value && FParent)
        FFont.Assign(FParent->FFont);
    FParentFont = value;
}

// Any change to this component's font ends its own inheritance. It also passes the new font to
// children that still inherit, and their own hooks carry it further down.
void TfrxComponent::FontChanged()
{
    FParentFont = false;
    for (TfrxComponent* child : FObjects)
        if (child->FParentFont)
            child->SetParentFont(true);
}

std::string TfrxComponent::NameStem() const
{
    // For example, TfrxMemoView gives Memo, and TfrxMasterData gives MasterData. Only the first
    // View in the name is removed.
    std::string stem = ClassInfo().Name();
    if (stem.starts_with("Tfrx"))
        stem.erase(0, 4);
    if (auto pos = stem.find("View"); pos != std::string::npos)
        stem.erase(pos, 4);
    return stem;
}

void TfrxComponent::MakeUniqueName()
{
    // Names are checked across the report tree, or, without a report, under the parent, and also
    // among the platform owner's components. Candidates go Stem1, Stem2 and so on until one is
    // free.
    const TfrxComponent* tree = OwnerReport();
    if (!tree)
        tree = FParent;
    auto used = [&](const std::string& name) {
        return (tree && tree->FindObject(name)) || (Owner() && Owner()->FindComponent(name));
    };
    const std::string stem = NameStem();
    for (long i = 1;; ++i) {
        std::string candidate = stem + std::to_string(i);
        if (!used(candidate)) {
            SetName(candidate);
            return;
        }
    }
}

namespace {

// Overlaps thinner than this do not count, so views that only touch edge to edge are not treated
// as neighbours.
constexpr long double OverlapTolerance = 0.0001L;

// For example, a at top 0 with height 10 and b at top 10 give a bottom minus top of 0, so they do
// not overlap.
bool OverlapVertically(const TfrxView& a, const TfrxView& b)
{
    const long double top = std::max(a.AbsTop(), b.AbsTop());
    const long double bottom = std::min(a.AbsTop() + a.Height(), b.AbsTop() + b.Height());
    return bottom - top > OverlapTolerance;
}

// The order views are aligned in: by Left (to the hundredth), stable.
std::vector<TfrxView*> ViewsByLeft(const std::vector<TfrxComponent*>& objects)
{
    std::vector<TfrxView*> views;
    for (TfrxComponent* c : objects)
        if (auto* v = dynamic_cast<TfrxView*>(c))
            views.push_back(v);
    // Lefts that round to the same hundredth compare equal and keep their child order; for
    // example, 1.001 and 1.004 both give 100.
    auto key = [](const TfrxView* v) { return std::nearbyint(v->Left() * 100); };
    std::stable_sort(views.begin(), views.end(), [&](TfrxView* a, TfrxView* b) { return key(a) < key(b); });
    return views;
}

} // namespace

void TfrxComponent::AlignChildren()
{
    const std::vector<TfrxView*> views = ViewsByLeft(FObjects);
    const long n = static_cast<long>(views.size());
    // First pass, in increasing Left order: left-aligned and width-aligned views move to the right
    // edge of the nearest earlier overlapping view, or to 0. Earlier views already have their new
    // positions when a later view reads them.
    for (long i = 0; i < n; ++i) {
        TfrxView* v = views[static_cast<std::size_t>(i)];
        if (v->Align != baLeft && v->Align != baWidth)
            continue;
        const TfrxView* found = nullptr;
        for (long j = i - 1; j >= 0 && !found; --j) {
            const TfrxView* c = views[static_cast<std::size_t>(j)];
            if (OverlapVertically(*v, *c) && !(v->Align == baWidth && c->Left() > v->Left()))
                found = c;
        }
        v->SetLeft(found ? found->Left() + found->Width() : 0);
    }
    // Second pass, from the right: right-aligned views move so that their right edge meets the
    // next overlapping view's Left, or the parent's width. Width-aligned views are stretched to
    // that point instead. For example, in a parent 100 wide, a width-aligned view placed at 20 by
    // the first pass, with nothing to its right, gets width 80.
    for (long i = n - 1; i >= 0; --i) {
        TfrxView* v = views[static_cast<std::size_t>(i)];
        if (v->Align != baRight && v->Align != baWidth)
            continue;
        const TfrxView* found = nullptr;
        for (long j = i + 1; j < n && !found; ++j) {
            const TfrxView* c = views[static_cast<std::size_t>(j)];
            if (OverlapVertically(*v, *c) && !(v->Align == baWidth && c->Left() + c->Width() < v->Left() + v->Width()))
                found = c;
        }
        const long double x = found ? found->Left() : FWidth;
        if (v->Align == baRight)
            v->SetLeft(x - v->Width());
        else
            v->SetWidth(x - v->Left());
    }
    // The last pass, in child order, handles the alignments that do not depend on neighbours.
    for (TfrxComponent* c : FObjects) {
        auto* v = dynamic_cast<TfrxView*>(c);
        if (!v)
            continue;
        switch (v->Align) {
        case baCenter:
            v->SetLeft((FWidth - v->Width()) / 2);
            break;
        case baBottom:
            v->SetTop(FHeight - v->Height());
            break;
        case baClient:
            v->SetBounds(0, 0, FWidth, FHeight);
            break;
        default:
            break;
        }
    }
}

void NotifyLoaded(const std::vector<TfrxComponent*>& read)
{
    // Clears the loading flag of every component read, in the order given, and calls Loaded on all
    // of them except reports.
    for (TfrxComponent* c : read) {
        c->LoadingInProgress = false;
        if (!dynamic_cast<TfrxReport*>(c))
            c->Loaded();
    }
}

} // namespace orv
