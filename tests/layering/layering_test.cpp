// The folders of src/ stack one on another: a file includes headers of its
// own folder and of the folders below it, never of one above. So the project
// reads bottom-up, each layer builds and tests on the ones beneath it, and no
// cycle between folders can form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The layers from the bottom up: the one place that says what may include what.
constexpr std::string_view kLayers[] = {
    "platform", // the operating system and libraries behind our own types; Value; number and message text
    "xml",      // XML documents
    "core",     // the reflection core: persistent objects, properties, classes, collections, components
    "script",   // expression language: parser and evaluator
    "model",    // the report tree, the dataset base, templates, the script glue
    "data",     // the concrete report datasets
    "layout",   // text layout
    "engine",   // report preparation
    "pdf",      // export filters and the PDF writer
    "objects",  // further report object kinds
    "app",      // the console job
};

// The position of a layer in the table, or -1 for a folder that is none.
int LayerRank(std::string_view folder)
{
    const auto* it = std::find(std::begin(kLayers), std::end(kLayers), folder);
    return it == std::end(kLayers) ? -1 : static_cast<int>(it - std::begin(kLayers));
}

std::string FirstComponent(const fs::path& relative)
{
    return relative.begin()->string();
}

// Every include of every source under Root that breaks the layering, as
// "file:line: what is wrong".
std::vector<std::string> LayerViolations(const fs::path& root)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    std::vector<std::string> faults;
    for (const fs::path& file : files) {
        const fs::path relative = fs::relative(file, root);
        const std::string name = "src/" + relative.generic_string();
        const std::string layer = FirstComponent(relative);
        const int rank = LayerRank(layer);
        if (relative.has_parent_path() && rank < 0) {
            faults.push_back(name + ": folder '" + layer + "' is not in the table of layers");
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const fs::path target(m[1].str());
            const std::string where = name + ":" + std::to_string(number) + ": ";
            const std::string targetLayer = FirstComponent(target);
            const int targetRank = target.has_parent_path() ? LayerRank(targetLayer) : -1;
            if (targetRank < 0)
                faults.push_back(where + "\"" + m[1].str() + "\" is not inside a layer");
            else if (targetRank > rank)
                faults.push_back(where + layer + " includes \"" + m[1].str() + "\" of " + targetLayer +
                                 ", a layer above it");
        }
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

TEST(LayeringTest, EveryIncludeOfTheSourcesGoesDownTheLayers)
{
    EXPECT_EQ(Lines(LayerViolations(ORVANTA_SOURCE_DIR "/src")), "");
}

TEST(LayeringTest, ReportsEachIncludeThatGoesUpOrOutsideTheLayers)
{
    // data/Query.cpp includes model/Report.h, a layer below it: that one is right.
    const std::vector<std::string> expected = {
        "src/gadgets/Gadget.h: folder 'gadgets' is not in the table of layers",
        "src/model/Report.h:3: model includes \"data/Query.h\" of data, a layer above it",
        "src/model/Report.h:6: \"Loose.h\" is not inside a layer",
    };
    EXPECT_EQ(Lines(LayerViolations(ORVANTA_SOURCE_DIR "/tests/layering/fixtures/src")), Lines(expected));
}

} // namespace
} // namespace orv
