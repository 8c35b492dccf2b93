/*
 * Reads and writes straight through the archive's CFile, with no buffer of its own: fixed-width
 * little-endian integers and length-prefixed strings. Any short read is thrown as a
 * CArchiveException. ReadString also accepts the wide form marked by 0xFFFE and turns its UTF-16
 * units into UTF-8.
 */
#include "Archive.h"

#include <algorithm>
#include <string>

#include "File.h"

void CArchive::Flush()
{
    if (IsStoring()) m_pFile->Flush();
}

UINT CArchive::Read(void* pBuf, UINT nMax)
{
    return m_pFile->Read(pBuf, nMax);
}

void CArchive::Write(const void* pBuf, UINT nCount)
{
    m_pFile->Write(pBuf, nCount);
}

void CArchive::ReadExact(void* pBuf, UINT nCount)
{
    if (m_pFile->Read(pBuf, nCount) != nCount) throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::WriteInt(std::int64_t value, int nBytes)
{
    // nBytes is at most 4; only the low bytes of value are kept, lowest first.
    BYTE bytes[4];
    const auto u = static_cast<std::uint64_t>(value);
    for (int i = 0; i < nBytes; ++i) bytes[i] = static_cast<BYTE>(u >> (8 * i));
    Write(bytes, static_cast<UINT>(nBytes));
}

std::int32_t CArchive::ReadInt(int nBytes)
{
    BYTE bytes[4];
    ReadExact(bytes, static_cast<UINT>(nBytes));
    std::uint32_t u = 0;
    for (int i = 0; i < nBytes; ++i) u |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    // Example: two bytes FE FF give u = 0xFFFE and shift 16, so 0xFFFE0000 shifted back
    // arithmetically is -2.
    const int shift = 32 - 8 * nBytes;
    // Shift the sign bit of the stored width into bit 31, then back arithmetically.
    return static_cast<std::int32_t>(u << shift) >> shift;
}

void CArchive::WriteString(const CString& s)
{
    const auto n = static_cast<std::uint32_t>(s.GetLength());
    // Lengths 0xFFFE and 0xFFFF take the 32-bit form, which keeps those two 16-bit values free as
    // ReadString's wide and 32-bit markers; 300 characters, for example, are prefixed FF 2C 01.
    if (n < 0xFF) {
        WriteInt(n, 1);
    } else if (n < 0xFFFE) {
        WriteInt(0xFF, 1);
        WriteInt(n, 2);
    } else {
        WriteInt(0xFF, 1);
        WriteInt(0xFFFF, 2);
        WriteInt(n, 4);
    }
    Write(s.c_str(), n);
}

CString CArchive::ReadString()
{
    BYTE b;
    ReadExact(&b, 1);
    std::uint64_t n = b;
    bool bWide = false;
    if (n == 0xFF) {
        n = static_cast<std::uint16_t>(ReadInt(2));
        if (n == 0xFFFE) {
            // A wide string follows: its own length prefix, then UTF-16 units.
            bWide = true;
            ReadExact(&b, 1);
            n = b;
            if (n == 0xFF) n = static_cast<std::uint16_t>(ReadInt(2));
        }
        // Reached in the wide case too, so a wide string's 16-bit length of 0xFFFF also leads to a
        // 32-bit length.
        if (n == 0xFFFF) n = static_cast<std::uint32_t>(ReadInt(4));
    }
    // Never allocate more than the file can still deliver.
    const std::uint64_t unit = bWide ? 2 : 1;
    // The bytes left in the file, or zero when the position is past its end.
    const std::uint64_t left = m_pFile->GetLength() - std::min(m_pFile->GetLength(), m_pFile->GetPosition());
    if (n * unit > left) throw CArchiveException(CArchiveException::endOfFile);
    if (!bWide) {
        std::string s(static_cast<size_t>(n), '\0');
        ReadExact(s.data(), static_cast<UINT>(n));
        return CString(std::move(s));
    }
    std::string out;
    for (std::uint64_t i = 0; i < n; ++i) {
        const auto cp = static_cast<std::uint32_t>(static_cast<std::uint16_t>(ReadInt(2)));
        // Each unit becomes one, two or three UTF-8 bytes; 0xE9, for example, becomes C3 A9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return CString(std::move(out));
}
