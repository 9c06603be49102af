#pragma once
// Trimming, tokenising and splitting of the game's narrow strings. Only the
// space character counts as a blank here: tabs, CR and LF are text.

#include <string>
#include <vector>

// A new array holding a copy of the text, freed by the caller with delete[];
// null for null.
char* DupString(const char* text);
// Skips leading spaces and overwrites trailing ones with NUL, in place; null
// for null.
char* TrimSpaces(char* text);
// Records the token start in the context and ends the token at the next
// separator, returning the position after it. At the end of the text returns
// the end position, or null when the token there is empty.
char* NextToken(char* text, char** context, char separator);
// Empties the list and fills it with the trimmed, non-empty pieces of the text
// between separators, in order; returns their count.
int SplitString(const char* text, char separator, std::vector<std::string>& list);
