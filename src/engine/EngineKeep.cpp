// TfrxEngine: blocks kept together (moved as a whole to the next page or
// column when they do not fit) and the headers repeated on new pages.
#include "engine/Engine.h"

#include "engine/BandKinds.h"
#include "model/PreviewPages.h"
#include "model/Bands.h"

#include <cmath>

namespace orv {

void TfrxEngine::BeginKeep(TfrxBand* band, int position)
{
    // Nothing moves on the first page before anything was shown.
    if (Keeping || FirstBandPending)
        return;
    KeepStartY = CurY();
    KeepOwner = band;
    KeepStartPosition = position != 0 ? position : FPages.CurrentPosition();
    KeepStartOutline = FPages.Outline().CurrentOutlinePosition();
    KeepStartAnchor = FPages.AnchorPosition();
    Keeping = true;
    FAggregates.BeginHold();
}

void TfrxEngine::StopKeep(TfrxBand* band)
{
    if (band && band == KeepOwner)
        EndKeepBlock();
}

void TfrxEngine::CancelKeeping()
{
    EndKeepBlock();
}

void TfrxEngine::EndKeepBlock()
{
    KeepStartY = 0;
    Keeping = false;
    KeepOwner = nullptr;
    FAggregates.EndHold();
    HeaderKeep = false;
}

void TfrxEngine::CutKeepBlock()
{
    if (FooterKeep && KeepOwner)
        FAggregates.Retract(*KeepOwner);
    FPages.CutObjectsFrom(KeepStartPosition);
}

void TfrxEngine::PasteKeepBlock()
{
    FAggregates.EndHold();
    FPages.PasteCutObjects(CurX(), CurY());
    const int top = static_cast<int>(std::nearbyint(CurY()));
    FPages.Outline().ShiftOutline(KeepStartOutline, top);
    FPages.ShiftAnchors(KeepStartAnchor, top);
    SetCurY(FPages.BottomOfContent(CurX()));
    if (FooterKeep && KeepOwner)
        FAggregates.Accumulate(*KeepOwner, 0);
}

void TfrxEngine::RememberHeader(TfrxBand* band)
{
    if (!band || !band->ReprintOnNewPage || !(IsHeader(band) || IsGroupHeader(band)))
        return;
    TfrxHeaderList& list = band->Vertical ? VerticalHeaders : HeaderList;
    list.Add(band, PageOffsetX, Keeping && IsGroupHeader(band));
}

} // namespace orv
