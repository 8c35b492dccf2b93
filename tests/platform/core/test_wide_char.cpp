// UTF-8 to UTF-16 as dialog templates need it: the sizes asked for and written, malformed input,
// and buffers too small.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/WideChar.h"

namespace {

TEST(WideChar, ConvertsUpToAndWithTheTerminatorIntoUtf16)
{
    const struct {
        const char* utf8;
        std::u16string utf16;  // with the terminator
    } cases[] = {
        {"IPAGothic", std::u16string(u"IPAGothic", 10)},
        {"", std::u16string(1, u'\0')},
        {"ゴシック", std::u16string(u"ゴシック", 5)},
        {"\xF0\x9D\x84\x9E", std::u16string(u"\U0001D11E", 3)},                // G clef: a surrogate pair
        {"a\xFF" "b", std::u16string(u"a\uFFFDb", 4)},                         // not UTF-8
        {"\xE3\x81", std::u16string(u"\uFFFD", 2)},                            // cut short
        {"\xC0\xAF", std::u16string(u"\uFFFD\uFFFD", 3)},                      // overlong
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const int needed = MultiByteToWideChar(CP_ACP, 0, c.utf8, -1, nullptr, 0);
        EXPECT_EQ(needed, static_cast<int>(c.utf16.size()));
        WCHAR buffer[16] = {};
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, c.utf8, -1, buffer, 16), needed);
        EXPECT_EQ(std::u16string(buffer, static_cast<std::size_t>(needed)), c.utf16);
    }
}

TEST(WideChar, ABufferTooSmallOrAnUnknownCodePageGivesZeroAndWritesNothing)
{
    WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", -1, buffer, 4), 0);  // five units with the terminator
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcd", 4, buffer, 4), 4);  // an explicit length has no terminator
    EXPECT_EQ(MultiByteToWideChar(932, 0, "abc", -1, buffer, 4), 0);
}

}  // namespace
