// The message of the orv::Exception that a call raises, for tests whose
// contract is the exact text.
#pragma once

#include "platform/Exception.h"

#include <string>

namespace orv::test {

// The text of the orv::Exception that f raises, or "(no exception)".
template <typename F>
std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace orv::test
