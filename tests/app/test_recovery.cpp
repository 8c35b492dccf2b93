// A changed song kept at an end the user did not choose: in the data folder, else in the cache
// folder, and offered from either at the next start; kept nowhere, the terminal is told.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "app/Recovery.h"
#include "res/Texts.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSong[] = "measure 4/4\nnote 60 start=0 dur=72 y=130\n";

// A program folder writable by all is not used.
void Break(const char* var, bool bBroken)
{
    const fs::path folder = fs::path(std::getenv(var)) / "mirvanta";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::chmod(folder.c_str(), bBroken ? 0777 : 0700);
}

TEST_F(AppTest, AChangedSongIsKeptWhereItCanBeAndOfferedFromThere)
{
    const struct { const char* what; bool bDataBroken, bCacheBroken, bKept; } cases[] = {
        {"the data folder", false, false, true},
        {"the data folder unusable: the cache folder", true, false, true},
        {"neither usable", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Break("XDG_DATA_HOME", c.bDataBroken);
        Break("XDG_CACHE_HOME", c.bCacheBroken);
        ASSERT_TRUE(Start());
        LoadSongText(kSong);
        Doc()->SetModifiedFlag(TRUE);
        ::testing::internal::CaptureStderr();
        KeepChangedSong(Doc());
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string lost(txtRecoveredSongLost.Get(), std::string_view(txtRecoveredSongLost.Get()).find('%'));
        EXPECT_EQ(said.find(lost) != std::string::npos, !c.bKept) << said;
        Doc()->SetModifiedFlag(FALSE);
        app.ExitInstance();

        uitest::Reset();
        if (c.bKept) uitest::QueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(Start());
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), c.bKept ? 1u : 0u);
        EXPECT_EQ(Doc()->IsModified(), c.bKept);
        Doc()->SetModifiedFlag(FALSE);
        app.ExitInstance();
    }
}

}  // namespace
