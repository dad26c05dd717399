// Text and list functions.  Results are shown in brackets so that blanks and
// empty texts are visible.
function show(%label, %value) { echo(%label, " [", %value, "]"); }

// Every separator ends a unit.
show("count of empty", getWordCount(""));
show("count of one blank", getWordCount(" "));
show("count of a, two blanks, b", getWordCount("a  b"));
show("count with trailing blank", getWordCount("a b "));
show("word 1", getWord("a b c", 1));
show("word 3", getWord("a b c", 3));
show("word -1", getWord("a b c", -1));
show("empty word between blanks", getWord("a  b", 1));
show("words 1-2", getWords("a b c d", 1, 2));
show("words from 1", getWords("a b c", 1));
show("words 2-1", getWords("a b c", 2, 1));
show("words keep a final blank", getWords("a b ", 0, 1));
show("setWord 1", setWord("a b c", 1, "x"));
show("setWord past the end", setWord("a", 2, "x"));
show("setField past the end", expandEscape(setField("a", 2, "x")));
show("setWord -1", setWord("a b", -1, "x"));
show("setWord huge", setWord("a b", 2147483647, "x"));
show("removeWord 1", removeWord("a b c", 1));
show("removeWord last", removeWord("a b c", 2));
show("removeWord only", removeWord("a", 0));
show("removeWord past the end", removeWord("a b", 5));
show("words of tab and newline", getWord("a\tb\nc", 2));
show("words from -1", getWords("a b c", -1, 2));
show("words to the largest index", getWords("a b c", 0, 2147483647));
show("words past the end", getWords("a b ", 2));
show("setWord of empty", setWord("", 0, "x"));
show("removeWord 0", removeWord("a b c", 0));
show("removeWord -1", removeWord("a b", -1));
// Fields are separated by tab and newline, records by newline only.
show("fields", getFieldCount("a b\tc\nd") SPC getField("a b\tc\nd", 0));
show("getFields", expandEscape(getFields("a\tb\tc", 1)));
show("removeField", removeField("a b\tc", 0));
show("records", getRecordCount("r1\tx\nr2\n") SPC expandEscape(getRecord("r1\tx\nr2", 0)));
show("getRecords", expandEscape(getRecords("a\nb\nc", 0, 1)));
show("setRecord", expandEscape(setRecord("a\nb", 1, "x y")));
show("removeRecord", removeRecord("a\nb", 1));
// firstWord and restWords split at the blank only.
show("first and rest", firstWord("a b c") @ "|" @ restWords("a b c") @ "|" @ restWords("abc"));
show("firstWord at a tab", expandEscape(firstWord("a\tb")));

// Searching.
show("strpos from 3", strpos("abcabc", "c", 3));
show("strpos negative start", strpos("abcabc", "c", -1));
show("strpos from the start", strpos("abcabc", "c"));
show("strpos empty text", strpos("abc", "", 1) SPC strpos("abc", "", 3) SPC strpos("abc", "", 4));
show("strpos past the end", strpos("abc", "c", 2147483647));
show("strstr", strstr("hello", "ll") SPC strstr("hello", "x"));
show("hasWord", hasWord("abc def", "bc") SPC hasWord("abc def", "x"));
show("strchr", strchr("a.b.c", ".") @ "|" @ strchr("abc", "x") @ "|" @ strchr("abc", ""));

// Cutting and rebuilding.
show("strreplace", strreplace("aaa", "aa", "b"));
show("strreplace empty search", strreplace("abc", "", "x"));
show("strreplace longer", strreplace("a.b.c", ".", "::"));
show("strreplace matches case", strreplace("aAa", "A", ""));
show("getSubStr 1,3", getSubStr("hello", 1, 3));
show("getSubStr 3,10", getSubStr("hello", 3, 10));
show("getSubStr 6,1", getSubStr("hello", 6, 1));
show("getSubStr negative length", getSubStr("hello", 1, -2));
show("getSubStr negative start", getSubStr("hello", -1, 2));
show("stripTrailingSpaces", stripTrailingSpaces("a_ _") @ "|" @ stripTrailingSpaces("_ _") @ "|" @ stripTrailingSpaces("a b"));
show("stripChars", stripChars("a-b_c", "-_") @ "|" @ stripChars("abc", ""));
show("trims", ltrim("  x ") @ "|" @ rtrim(" x  ") @ "|" @ trim("\t x \n"));
show("a carriage return stays", expandEscape(trim("\r x \r")));
show("case", strupr("aBc") SPC strlwr("AbC"));
show("compare", strcmp("abc", "abc") SPC stricmp("ABC", "abc") SPC (strcmp("a", "b") < 0));

// Tagged strings: byte 1, the tag, a blank, the text.
%tagged = collapseEscape("\\x0112 hello world");
show("detag", detag(%tagged) @ "|" @ detag(collapseEscape("\\x0112")) @ "|" @ detag("plain text"));
show("getTag", getTag(%tagged) @ "|" @ getTag(collapseEscape("\\x0112")) @ "|" @ getTag("plain text"));

// Tokens go to a local variable of the running code.
%rest = NextToken(",,a,b", "token", ",");
show("NextToken", %token @ "|" @ %rest);
show("last token", NextToken("b", "token", ",") @ "|" @ %token);
function tokens(%text)
{
   %rest = NextToken(%text, "word", " ");
   return %word @ "|" @ %rest @ "|" @ $word;
}
show("NextToken in a function", tokens(" a b  c"));

// Escapes.
%escaped = expandEscape("tab\there \"quoted\" back\\slash\n");
show("expandEscape", %escaped);
show("control characters", expandEscape(collapseEscape("x\\x01y\\x1f")));
show("round trip", collapseEscape(%escaped) $= "tab\there \"quoted\" back\\slash\n");
