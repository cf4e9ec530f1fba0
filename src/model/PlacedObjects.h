// How a placed band or view is written into a prepared page: as the
// attributes in which it differs from its twin (the copy of its template
// object), in the short forms prepared pages use, or whole when it has no twin.
#pragma once

#include <string>

namespace orv {

class TfrxReportComponent;
class TfrxXMLSerializer;

// What every object may differ in: geometry, visibility, font, tag. Bands
// always carry their top; a memo that sizes its own width carries none.
std::string BaseDifference(TfrxReportComponent& object, TfrxReportComponent& twin);

// The attributes an object placed in the final pass carries: the class's
// own difference against the twin; for plain views the full attribute text
// measured against the twin, then the base difference. A memo's paragraph
// flags move on afterwards, ready for the next piece of a split memo.
std::string PlacedDifference(TfrxReportComponent& object, TfrxReportComponent& twin, TfrxXMLSerializer& serializer);

// The full attribute text of an object without twin (a null band adds its
// position as l and t).
std::string WholeAttributes(TfrxReportComponent& object, TfrxXMLSerializer& serializer);

} // namespace orv
