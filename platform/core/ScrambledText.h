#pragma once
// Texts kept in the program image XOR-ed with a one-byte key stored right after them.

// XORs the nLength bytes of pText with the key byte at pText[nLength], then writes a terminating
// zero over the key. Running it again changes nothing (the key is then zero).
void UnscrambleText(char* pText, int nLength);

struct ScrambledText {
    char* pBytes;  // nLength scrambled bytes followed by the key byte
    int nLength;

    // The plain text, unscrambled in place on first use.
    const char* Get() const
    {
        if (pBytes[nLength] != 0) UnscrambleText(pBytes, nLength);
        return pBytes;
    }
    operator const char*() const { return Get(); }
};
