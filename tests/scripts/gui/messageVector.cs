// The message vector: lines and tags, the checked script methods, the
// spectators a view uses (shown here through a test spectator that echoes
// what it is told), and the dump file.
new MessageVector(Chat);

echo("-- lines");
Chat.pushBackLine("one", 1);
Chat.pushBackLine("two", 2);
Chat.pushFrontLine("zero");
echo("count " @ Chat.getNumLines() @ ": \"" @ Chat.getLineText(0) @ "\" tag " @ Chat.getLineTag(0) @
     ", \"" @ Chat.getLineText(2) @ "\" tag " @ Chat.getLineTag(2));
echo("insert at the count appends: " @ Chat.insertLine(3, "three", 3) @ " \"" @ Chat.getLineText(3) @ "\"");
echo("insert past the count: " @ Chat.insertLine(5, "five", 5) @ ", count " @ Chat.getNumLines());
echo("insert at a negative position: " @ Chat.insertLine(-1, "minus", 5) @ ", count " @ Chat.getNumLines());
echo("insert without a tag: " @ Chat.insertLine(1, "half") @ ", tag " @ Chat.getLineTag(1));
echo("delete at the count: " @ Chat.deleteLine(5) @ "; at 1: " @ Chat.deleteLine(1) @ ", count " @ Chat.getNumLines());
Chat.pushBackLine("again", 2);
echo("equal tags give the first: index " @ Chat.getLineIndexByTag(2) @ ", text \"" @ Chat.getLineTextByTag(2) @ "\"");
echo("no such tag: index " @ Chat.getLineIndexByTag(99) @ ", text \"" @ Chat.getLineTextByTag(99) @ "\"");
echo("out of bounds:");
echo("  tag " @ Chat.getLineTag(-1) @ ", text \"" @ Chat.getLineText(Chat.getNumLines()) @ "\"");

echo("-- spectators");
new MessageVector(Watched);
Watched.pushBackLine("a", 0);
Watched.pushBackLine("b", 0);
Watched.pushBackLine("c", 0);
echo("the first spectator catches up with three lines:");
testSpectate(Watched, "first");
echo("a second spectator; the first hears nothing of it:");
testSpectate(Watched, "second");
echo("the same key again: nothing");
testSpectate(Watched, "second");
echo("a line added and one removed reach both, in order:");
Watched.insertLine(1, "x", 0);
Watched.popFrontLine();
echo("the second leaves, told of every line from the last:");
testUnspectate(Watched, "second");
echo("an unknown key:");
testUnspectate(Watched, "never");
echo("clear deletes from the back:");
Watched.clear();
echo("an empty vector underflows:");
echo("  popFrontLine " @ Watched.popFrontLine() @ ", popBackLine " @ Watched.popBackLine());
Watched.pushBackLine("last", 0);
echo("a vector deleted tells its lines, then its end:");
Watched.delete();
echo("  the spectator left with it: " @ testSpectatorCount("first"));

echo("-- dump");
new MessageVector(Saved);
Saved.pushBackLine("a\tb", 7);
Saved.dump("saved.txt", "H");
%file = new FileObject();
%file.openForRead("saved.txt");
while (!%file.isEOF())
   echo("  [" @ %file.readLine() @ "]");
%file.close();
Saved.pushBackLine("\c1colour \"quoted\"\n", -3);
Saved.dump("saved.txt");
%file.openForRead("saved.txt");
while (!%file.isEOF())
   echo("  [" @ %file.readLine() @ "]");
%file.close();
%file.delete();
echo("outside the game's folders: refused");
Saved.dump("../outside.txt", "H");
Saved.dump("/tmp/outside.txt", "H");
echo("long and many lines:");
%long = "";
for (%i = 0; %i < 1000; %i++)
   %long = %long @ "0123456789\t\"\\\x01";
Saved.clear();
for (%i = 0; %i < 10000; %i++)
   Saved.pushBackLine(%i, %i);
Saved.pushBackLine(%long, 1);
echo("  count " @ Saved.getNumLines() @ ", length " @ strlen(Saved.getLineText(10000)));
Saved.dump("big.txt");
%file = new FileObject();
%file.openForRead("big.txt");
for (%i = 0; %i < 10001; %i++)
   %file.readLine();
echo("  the long line written as " @ strlen(%file.readLine()) @ " bytes");
%file.delete();
