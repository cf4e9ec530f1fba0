/*
 * Keeps one mutex-guarded registry of vector routines keyed by class. ViewVectorFor walks from the
 * view's class up through its parents and uses the first registration it finds.
 */
#include "pdf/ViewVector.h"

#include "core/PropertyRegistry.h"
#include "model/Views.h"

#include <map>
#include <mutex>

namespace orv {
namespace {

struct Registry {
    std::mutex Lock;
    std::map<const TClassInfo*, std::pair<TViewVector, TVectorUse>> Routines;
};

Registry& Routines()
{
    static Registry registry;
    return registry;
}

} // namespace

void RegisterViewVector(const TClassInfo& cls, TViewVector routine, TVectorUse use)
{
    Registry& r = Routines();
    std::lock_guard lock(r.Lock);
    r.Routines[&cls] = {std::move(routine), use};
}

const TViewVector* ViewVectorFor(const TfrxView& view, bool requested)
{
    Registry& r = Routines();
    std::lock_guard lock(r.Lock);
    for (const TClassInfo* cls = &view.ClassInfo(); cls; cls = cls->Parent())
        if (auto it = r.Routines.find(cls); it != r.Routines.end())
            return it->second.second == TVectorUse::Always || requested ? &it->second.first : nullptr;
    return nullptr;
}

} // namespace orv
