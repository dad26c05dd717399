// Tagged strings become their tag text: byte 1 and the table's id.
function tagOf() { return 'the tag'; }
%first = tagOf();
%second = tagOf();
echo("same tag: ", %first $= %second, " starts with byte 1: ", strlen(%first) > 1 && strcmp(getSubStr(%first, 0, 1), "\x01") == 0);
echo("other text differs: ", 'other tag' !$= %first, " plain differs: ", "the tag" !$= %first);
