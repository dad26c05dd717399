// Objects saved as script text, and files read and written line by line.
function showFile(%name)
{
   %file = new FileObject();
   if (!%file.openForRead(%name))
      echo("cannot read ", %name);
   while (!%file.isEOF())
      echo("| ", %file.readLine());
   %file.delete();
}

function writeLines(%name, %text)
{
   %file = new FileObject();
   %file.openForWrite(%name);
   for (%i = 0; %i < getRecordCount(%text); %i++)
      %file.writeLine(getRecord(%text, %i));
   %file.delete();
}

// Five lines, each ended by CR LF (25 + 32 + 19 + 20 + 4 bytes), between the
// marker lines (30 + 28 bytes).
new ScriptObject(Foo) { class = "Bar"; score = 7; };
echo("saved: ", Foo.save("saved/foo.cs"));
showFile("saved/foo.cs");
echo("bytes: ", fileSize("saved/foo.cs"));

// Only the block between the marker lines is replaced.
writeLines("saved/level.cs", "// before\n//--- OBJECT WRITE BEGIN ---\nold block\n//--- OBJECT WRITE END ---\n// after");
Foo.score = "say \"hi\"\nnow";
Foo.save("saved/level.cs");
Foo.save("saved/level.cs");
showFile("saved/level.cs");

// A begin line without its end line keeps what follows it.
writeLines("saved/open.cs", "// before\n//--- OBJECT WRITE BEGIN ---\nkept");
new SimGroup(Saved) { new SimObject(Inner); };
Saved.save("saved/open.cs", false, true);
showFile("saved/open.cs");

// Writing objects into a file of one's own.
%file = new FileObject();
%file.openForWrite("saved/objects.cs");
%file.writeObject(Inner, "%a = ");
%file.writeObject(NoSuchObject);
%file.close();
%file.delete();
showFile("saved/objects.cs");

// Lines end in CR LF, a lone CR or a lone LF.
%file = new FileObject();
%file.openForWrite("saved/endings.txt");
%file.writeLine("a\r\nb\rc\nd");
%file.delete();
showFile("saved/endings.txt");

echo("refused: ", Foo.save("../foo.cs"), " ", new FileObject().openForWrite("/tmp/x.txt"));
echo("cleaned: ", fileDelete("saved/foo.cs"), fileDelete("saved/level.cs"), fileDelete("saved/open.cs"), fileDelete("saved/objects.cs"), fileDelete("saved/endings.txt"));
