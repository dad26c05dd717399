// Every writer a script can name a file for writes in the user folder only:
// an absolute path and a path that climbs out with ".." are refused, with
// one error, and nothing is written.  Each row names a writer and the
// statement that writes with it (%path is the file); each runs with both paths.
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
new ActionMap(WritePathMap);
WritePathMap.bind(keyboard, "a", doNothing);
new ScriptObject(WritePathObject);
new FileObject(WritePathFile);
$writePathVariable = 1;

function addWriter(%name, %statement)
{
   $writer[$row] = %name;
   $write[$row] = %statement;
   $row++;
}
$row = 0;
addWriter("demo",
          "ServerConnection.startRecording(%path); ServerConnection.stopRecording();");
addWriter("screenshot",
          "screenShot(%path, \"PNG\");");
addWriter("save",
          "echo(\"  saved: \" @ WritePathObject.save(%path));");
addWriter("FileObject write",
          "echo(\"  opened: \" @ WritePathFile.openForWrite(%path)); WritePathFile.close();");
addWriter("FileObject append",
          "echo(\"  opened: \" @ WritePathFile.openForAppend(%path)); WritePathFile.close();");
addWriter("input map",
          "WritePathMap.save(%path);");
addWriter("variables",
          "export(\"$writePath*\", %path);");
addWriter("log",
          "%log = new ConsoleLogger(WritePathLog, %path); %log.delete();");
addWriter("resource list",
          "PrintResources(%path);");
addWriter("compiled script",
          "compile(\"write_paths.cs\", %path);");
addWriter("journal",
          "saveJournal(%path);");
addWriter("writable",
          "echo(\"  isWriteableFileName: \" @ isWriteableFileName(%path));");

function writeWith(%statement, %path)
{
   eval(strreplace(%statement, "%path", "\"" @ %path @ "\""));
}

%paths = "/tmp/write_paths_probe.txt ../write_paths_probe.txt";
for (%i = 0; %i < $row; %i++)
{
   for (%p = 0; %p < getWordCount(%paths); %p++)
   {
      %path = getWord(%paths, %p);
      echo("-- " @ $writer[%i] @ ": " @ %path);
      writeWith($write[%i], %path);
   }
}

// A relative path is the user folder's, and is written.
ServerConnection.startRecording("demos/kept.dem");
ServerConnection.stopRecording();
echo("relative demo written: " @ isFile("demos/kept.dem"));
ServerConnection.delete();
