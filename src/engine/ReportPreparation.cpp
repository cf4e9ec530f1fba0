// The report's preparation entry. The band engine that fills prepared pages
// is not part of the library yet: preparing compiles the report's script and
// runs its main block, and runs no pages.
#include "model/Report.h"

#include "layout/DrawText.h"

namespace orv {

bool TfrxReport::PrepareDocument(bool DiscardPrevious) {
    (void)DiscardPrevious;
    // Memos measure themselves through the shared text layout while the engine runs.
    TfrxDrawText::Shared();
    ClearErrors();
    Terminated = false;
    try {
        if (CompileReportScript(*this))
            ExecuteScriptMainBlock();
    } catch (const Exception& e) {
        AddError(e.what());
    }
    return Errors().Count() == 0;
}

} // namespace orv
