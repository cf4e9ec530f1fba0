// One picture case of a table, shared by the formatting tests.
#pragma once

#include <ostream>
#include <string>

namespace orv::testing_support {

template <typename Value>
struct PictureCase {
    const char* picture;
    Value value;
    const char* expected;

    friend std::ostream& operator<<(std::ostream& out, const PictureCase& c)
    {
        return out << '"' << c.picture << "\" -> \"" << c.expected << '"';
    }
};

} // namespace orv::testing_support
