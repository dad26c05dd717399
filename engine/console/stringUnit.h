#pragma once
// Text lists: a list of words, fields or records is one text whose units are
// separated by the characters of a separator set.  Every separator ends a
// unit, so two separators in a row enclose an empty unit and a leading
// separator makes unit 0 empty.  Units are numbered from 0.
//
// Results are built in the console's return buffer (Con::getReturnBuffer) or
// are the input text itself; they stay valid until the next script
// statement.  A text handed in may be an earlier result of these operations.

#include "platform/types.h"

namespace StringUnit {
/// The separator sets; the first character of each is its filler.
inline constexpr const char* WordSeparators = " \t\n";
inline constexpr const char* FieldSeparators = "\t\n";
inline constexpr const char* RecordSeparators = "\n";

/// setStringUnit adds at most this many filler units; an index further out
/// leaves the text unchanged rather than building an enormous one.
constexpr S32 MaxFillerUnits = 1000000;
} // namespace StringUnit

/// Unit `index`; the empty text when the list has no such unit (a negative
/// index included).
const char* getStringUnit(const char* text, S32 index, const char* separators);
/// Units first to last with their separators between them.
const char* getStringUnits(const char* text, S32 first, S32 last, const char* separators);
U32 getStringUnitCount(const char* text, const char* separators);
/// The list with unit `index` replaced; missing units before it are added as
/// empty ones.  A negative index (or one beyond MaxFillerUnits past the end)
/// gives the text unchanged.
const char* setStringUnit(const char* text, S32 index, const char* replacement,
                          const char* separators);
/// The list without unit `index`; the text unchanged when there is no such unit.
const char* removeStringUnit(const char* text, S32 index, const char* separators);
