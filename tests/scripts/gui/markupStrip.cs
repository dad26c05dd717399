// Player texts lose the layout's tags and control characters and keep the
// tags that only colour or shape their own text; a player name is cleaned
// the same way.
%texts = "line<br>break" NL "<color:ff0000>red" NL "<color:ff000080>faded"
       NL "<font:Arial:14><just:center>centred<spush><a:target>link</a><spop>"
       NL "<tab:10,,20>tabs" NL "<bitmap:face>a<bitmapk:face>b";
for (%i = 0; %i < getRecordCount(%texts); %i++)
   echo("\"" @ getRecord(%texts, %i) @ "\" -> \"" @ StripMLControlChars(getRecord(%texts, %i)) @ "\"");

%long = "";
for (%i = 0; %i < 10; %i++)
   %long = %long @ "0123456789";
%stripped = StripMLControlChars(%long);
echo("100 characters -> " @ strlen(%stripped) @ ": " @ %stripped);
echo("tab and newline: \"" @ StripMLControlChars("a\tb\nc") @ "\"");
echo("player name: \"" @ strToPlayerName("<spush>Bob<spop>") @ "\"");
