// Pages spilled to the store's temporary file: kept complete, written into
// again safely, read back without piling up copies, and never left on disk.
#include "PreparedSupport.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

namespace orv {
namespace {

using test::Described;
using test::PreparedReport;

constexpr int kPages = 120;
constexpr int kRowsPerPage = 50; // about 11 KB of page text: a spill every 90 pages or so

std::size_t FileCount(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

struct Spilling : ::testing::Test {
    test::TempFolder folder{"prepared-spill"};
    PreparedReport r;
    TfrxPreviewPages& pages = r.Pages();

    Spilling()
    {
        r.report.EngineOptions.UseFileCache = true;
        r.report.EngineOptions.MaxMemSize = 1;
        r.report.EngineOptions.TempDir = folder.Path().string();
        r.report.PreviewOptions.PictureCacheInFile = true;
    }

    void Run()
    {
        r.Start();
        for (int i = 0; i < kPages; ++i)
            r.OutputPage(kRowsPerPage);
    }

    std::vector<int> LoadedPages()
    {
        std::vector<int> loaded;
        TfrxXMLItem& list = pages.PreparedDoc().RootItem().ChildByTag("previewpages");
        for (int i = 0; i < list.ChildCount(); ++i)
            if (list.ChildAt(i).IsLoaded())
                loaded.push_back(i);
        return loaded;
    }
};

TEST_F(Spilling, OnlyTheFirstTwoPagesAndTheLatestStayInMemory)
{
    Run();
    const std::vector<int> loaded = LoadedPages();
    ASSERT_GE(loaded.size(), 3u);
    EXPECT_EQ(loaded[0], 0);
    EXPECT_EQ(loaded[1], 1);
    EXPECT_GT(loaded[2], 80) << "pages up to the spill went to disk";
    EXPECT_EQ(loaded.back(), kPages - 1);
    EXPECT_EQ(FileCount(folder.Path()), 0u) << "the spill file has no name";

    PreparedReport plain;
    plain.Start();
    for (int i = 0; i < kPages; ++i)
        plain.OutputPage(kRowsPerPage);
    for (int index : {2, 50, kPages - 1})
        EXPECT_EQ(Described(*pages.PageAt(index)), Described(*plain.Pages().PageAt(index))) << index;
}

// An export takes the pages one by one and releases the cache after each:
// the pages it read back go back to disk, so the report never returns to
// memory whole.
TEST_F(Spilling, PagesReadBackForTheCacheGoBackWhenItIsReleased)
{
    Run();
    const std::vector<int> before = LoadedPages();
    const auto page50 = Described(*pages.PageAt(50));
    for (int i = 0; i < kPages; ++i) {
        ASSERT_NE(pages.PageAt(i), nullptr);
        pages.ReleaseCachedPages();
    }
    EXPECT_EQ(LoadedPages(), before);
    EXPECT_EQ(Described(*pages.PageAt(50)), page50) << "read back again whole";
}

TEST_F(Spilling, APageOnDiskCanBeWrittenIntoAgain)
{
    Run();
    ASSERT_FALSE(pages.PreparedDoc().RootItem().ChildByTag("previewpages").ChildAt(5).IsLoaded());
    pages.SetCurrentPageIndex(5);
    r.rows->SetTop(900);
    r.cell->SetText(u"vuelta");
    pages.AddBand(*r.rows);
    TfrxReportPage* page = pages.PageAt(5);
    ASSERT_EQ(page->Objects().size(), static_cast<std::size_t>(kRowsPerPage + 2));
    EXPECT_EQ(page->Objects()[1]->Objects()[0]->Name(), "Cell");
    EXPECT_EQ(static_cast<TfrxMemoView*>(page->Objects().back()->Objects()[0])->Text(), u"vuelta\r\n");

    // Spilled again, the page keeps what it was given.
    for (int i = 0; i < 100; ++i)
        r.OutputPage(kRowsPerPage);
    r.Finish();
    EXPECT_EQ(pages.PageAt(5)->Objects().size(), static_cast<std::size_t>(kRowsPerPage + 2));
}

TEST_F(Spilling, ReadingPagesBackDoesNotCopyThemAgain)
{
    r.report.PreviewOptions.PagesInCache = 3;
    Run();
    r.Finish();
    TfrxXMLItem& list = pages.PreparedDoc().RootItem().ChildByTag("previewpages");
    for (int i = 0; i < kPages; ++i)
        pages.PageAt(i); // the pages still in memory go to disk once
    std::vector<std::uint64_t> offsets;
    for (int i = 0; i < kPages; ++i)
        offsets.push_back(list.ChildAt(i).StreamOffset());

    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kPages; ++i)
            pages.PageAt(i);
    for (int i = 2; i < kPages - 3; ++i) {
        EXPECT_FALSE(list.ChildAt(i).IsLoaded()) << i;
        EXPECT_EQ(list.ChildAt(i).StreamOffset(), offsets[static_cast<std::size_t>(i)]) << i;
    }
}

// However the process ends, the spill file and the picture cache's file end with it.
TEST_F(Spilling, NoFileOutlivesTheProcess)
{
    const auto runAndAbort = [this] {
        Run();
        auto* logo = new TfrxPictureView(r.rows);
        logo->Picture.SetGraphic("TPNGObject", "PNG");
        pages.StorePicture(*logo);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::abort();
    };
    EXPECT_DEATH(runAndAbort(), "");
    EXPECT_EQ(FileCount(folder.Path()), 0u);
}

} // namespace
} // namespace orv
