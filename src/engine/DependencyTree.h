// Which views of a band follow the growth of which: a view directly below
// another (and overlapping it horizontally, with nothing in between) moves
// down when the one above it stretches.
#pragma once

namespace orv {

class TfrxBand;

// Fills the DependentViews of the band (the views at its top) and of each of
// its views; nothing is done when the band already has dependents.
void BuildDependencyTree(TfrxBand& band);

// Moves the views of a band after some of them grew (GrowBy), each as its
// ShiftMode says, and sets every GrowBy back to 0. A view below two others
// moves as far as the one that pushes it most.
void MoveDependents(TfrxBand& band);

} // namespace orv
