/*
 * Restores in place a text XOR-ed with its trailing key byte.
 */
#include "ScrambledText.h"

void UnscrambleText(char* pText, int nLength)
{
    const char key = pText[nLength];
    for (int i = 0; i < nLength; ++i) pText[i] = static_cast<char>(pText[i] ^ key);
    pText[nLength] = 0;
}
