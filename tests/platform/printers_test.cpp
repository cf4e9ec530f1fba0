/*
 * Checks that TPrinter, built from a list of printer names and a selected index, reports the
 * selected name, throws when the list is empty, and refuses an index past the end.
 */
#include "platform/Printers.h"

#include "platform/Exception.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(PrinterTest, WithoutPrintersThereIsNoCurrentOne)
{
    TPrinter none(std::vector<std::string>{});
    EXPECT_TRUE(none.Printers().empty());
    try {
        none.CurrentName();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "There is no default printer currently selected");
    }
}

TEST(PrinterTest, ChoosingTheFirstPrinter)
{
    TPrinter p({"Oficina", "Almac\xE9n"}, 1);
    EXPECT_EQ(p.CurrentName(), "Almac\xE9n");
    p.SetPrinterIndex(0);
    EXPECT_EQ(p.CurrentName(), "Oficina");
    // With two printers, index 2 is one past the last valid index.
    EXPECT_EQ(test::MessageOf([&] { p.SetPrinterIndex(2); }), "Printer index out of range");
}

} // namespace
} // namespace orv
