// The concrete report dataset classes as the class registry knows them.
#pragma once

namespace orv {

// Makes the dataset classes known to the class registry, so that templates
// holding them load, and the base class scripts name in casts.
void RegisterDataSetClasses();

} // namespace orv
