/*
 * Checks small platform pieces in isolation: CString formatting and comparison, in-place
 * unscrambling of text, the replaceable message box handler and its default answers, and resources
 * looked up in a registered table by type and number.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/ScrambledText.h"

TEST(CString, FormatAndComparisons)
{
    CString s;
    s.Format("%d:%s", 42, "小節");
    EXPECT_EQ(s.str(), "42:小節");
    // GetLength counts bytes: 3 for "42:" and 6 for the two characters in UTF-8.
    EXPECT_EQ(s.GetLength(), 3 + 6);
    EXPECT_EQ(CString("abc").Compare("abd") < 0, true);
    EXPECT_EQ(CString("Magic").Compare("magic") != 0, true);  // case matters
    EXPECT_EQ(CString("Magic").CompareNoCase("magic"), 0);
    // ReverseFind gives 3, the last slash, so Mid(4) is "c.mvn".
    EXPECT_EQ(CString("a/b/c.mvn").Mid(CString("a/b/c.mvn").ReverseFind('/') + 1).str(), "c.mvn");
}

TEST(ScrambledText, UnscramblesInPlaceOnceAndStaysPlain)
{
    char bytes[] = {'H' ^ 0x5C, 'i' ^ 0x5C, 0x5C};
    const ScrambledText t{bytes, 2};
    EXPECT_STREQ(t.Get(), "Hi");
    // Get must leave a terminating 0 after the two characters.
    EXPECT_EQ(bytes[2], 0);
    UnscrambleText(bytes, 2);  // a second pass XORs with the zero key: no change
    EXPECT_STREQ(bytes, "Hi");
}

TEST(MessageBox, HandlerSeesTheBoxAndDefaultsAnswerTheFirstButton)
{
    MessageBoxRequest seen{};
    auto old = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        seen = r;
        return IDCANCEL;
    });
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_OKCANCEL | MB_ICONINFORMATION), IDCANCEL);
    EXPECT_EQ(seen.strText.str(), "text");
    EXPECT_EQ(seen.strCaption.str(), "caption");
    EXPECT_EQ(seen.nType & MB_ICONMASK, MB_ICONINFORMATION);
    // The old handler is put back so this handler does not outlast the test.
    SetMessageBoxHandler(old);

    EXPECT_EQ(DefaultMessageBoxAnswer(MB_OK | MB_ICONWARNING), IDOK);
    EXPECT_EQ(DefaultMessageBoxAnswer(MB_YESNOCANCEL), IDYES);
    // With MB_DEFBUTTON2 the default answer is the second button, Cancel.
    EXPECT_EQ(DefaultMessageBoxAnswer(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

TEST(Resources, FoundByTypeAndNumber)
{
    static const BYTE song[] = {1, 2, 3};
    static const BYTE pic[] = {9};
    // Two entries share number 175, so the lookup must match the type as well as the number.
    static const ResourceEntry table[] = {{"SONG", 175, song, sizeof song}, {"BITMAP", 175, pic, sizeof pic}};
    SetResourceTable(table);
    const HRSRC r = FindResource(AfxGetResourceHandle(), 175, "SONG");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(AfxGetResourceHandle(), r), 3u);
    EXPECT_EQ(LockResource(LoadResource(AfxGetResourceHandle(), r))[2], 3);
    EXPECT_EQ(FindResource(AfxGetResourceHandle(), 176, "SONG"), nullptr);
    EXPECT_EQ(FindResource(AfxGetResourceHandle(), 175, "ICON"), nullptr);
}
