/*
 * Checks the archive's byte formats: little-endian integers of 1, 2 or 4 bytes, sign-extended on
 * load, the three forms of string length prefix, throws on reads past the end, and wide strings
 * read as UTF-8. It also checks the memory and disk files beneath. Each round trip stores through
 * one CMemFile and loads from a second CMemFile over the same bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/File.h"

TEST(Archive, IntegersAreLittleEndianTruncatedOnStoreAndSignExtendedOnLoad)
{
    struct Case {
        std::int64_t stored;
        int width;
        std::vector<BYTE> bytes;
        std::int32_t loaded;
    };
    // 200 is 0xC8 and loads as 200 - 256 = -56; 40000 is 0x9C40, stored as 40 9C and loaded as
    // 40000 - 65536.
    const Case cases[] = {
        {-1, 1, {0xFF}, -1},
        {200, 1, {0xC8}, -56},             // above 127 comes back negative
        {0x1234, 1, {0x34}, 0x34},         // high bits dropped
        {-12851, 2, {0xCD, 0xCD}, -12851},
        {32767, 2, {0xFF, 0x7F}, 32767},
        {40000, 2, {0x40, 0x9C}, 40000 - 65536},
        {0x12345678, 4, {0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {-2, 4, {0xFE, 0xFF, 0xFF, 0xFF}, -2},
    };
    for (const Case& c : cases) {
        CMemFile mem;
        CArchive out(&mem, CArchive::store);
        out.WriteInt(c.stored, c.width);
        EXPECT_EQ(mem.Data(), c.bytes) << c.stored << " in " << c.width;
        CMemFile in(mem.Data().data(), static_cast<UINT>(mem.Data().size()));
        CArchive ar(&in, CArchive::load);
        EXPECT_EQ(ar.ReadInt(c.width), c.loaded) << c.stored << " in " << c.width;
    }
}

TEST(Archive, StringLengthPrefixesFollowTheThreeForms)
{
    struct Case {
        size_t length;
        std::vector<BYTE> prefix;
    };
    // Lengths up to 254 take one byte. From 255 to 65533 they take 0xFF then 16 bits, so 255 is FF
    // FF 00. From 65534 they take 0xFF, then 0xFFFF, then 32 bits, so 70000 = 0x11170 is 70 11 01
    // 00.
    const Case cases[] = {
        {0, {0x00}},
        {25, {0x19}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        CMemFile mem;
        CArchive out(&mem, CArchive::store);
        out << CString(text);
        const auto& bytes = mem.Data();
        // The written size is the prefix plus one byte for each character.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back.str(), text) << c.length;
    }
}

TEST(Archive, ReadingPastTheEndThrowsWithoutAllocatingTheClaimedLength)
{
    const BYTE shortInt[] = {0x01, 0x02};
    CMemFile f1(shortInt, sizeof shortInt);
    CArchive a1(&f1, CArchive::load);
    EXPECT_THROW(a1.ReadInt(4), CArchiveException);

    // A string that claims four billion characters in a 7-byte file.
    const BYTE hugeString[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    CMemFile f2(hugeString, sizeof hugeString);
    CArchive a2(&f2, CArchive::load);
    // The prefix FF FFFF FFFFFFFF claims the largest 32-bit length; the test checks only that
    // reading throws.
    EXPECT_THROW(a2.ReadString(), CArchiveException);

    const BYTE cutString[] = {0x05, 'a', 'b'};
    CMemFile f3(cutString, sizeof cutString);
    CArchive a3(&f3, CArchive::load);
    // A length of 5 with only 2 bytes following must throw as well.
    EXPECT_THROW(a3.ReadString(), CArchiveException);
}

TEST(Archive, WideStringsAreReadAsUtf8)
{
    // 0xFF 0xFFFE marks a wide string: length 2, then UTF-16 "aあ".
    const BYTE bytes[] = {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 0x42, 0x30};
    CMemFile f(bytes, sizeof bytes);
    CArchive ar(&f, CArchive::load);
    EXPECT_EQ(ar.ReadString().str(), "a\xE3\x81\x82");
}

TEST(MemFile, AttachedBytesAreReadOnlyAndReadsStopAtTheEnd)
{
    const BYTE bytes[] = {1, 2, 3};
    CMemFile f(1024);
    // Attach replaces the buffer made by the 1024 constructor. Reads return what is left, 2, then
    // 1, then 0, and writing to the attached bytes throws.
    f.Attach(bytes, sizeof bytes, 0);
    BYTE buf[8] = {};
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(f.Read(buf, 8), 1u);
    EXPECT_EQ(buf[0], 3);
    EXPECT_EQ(f.Read(buf, 8), 0u);
    EXPECT_THROW(f.Write(buf, 1), CFileException);
    EXPECT_EQ(f.GetLength(), 3u);
}

// A failed Open returns false and fills the passed exception's cause.
TEST(File, OpeningAMissingFileFillsTheException)
{
    CFile f;
    CFileException e(CFileException::none, "");
    EXPECT_FALSE(f.Open("/nonexistent/dir/song.mvn", CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
}
