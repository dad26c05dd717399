// Path names, the executable's name, and files and folders made, listed and
// deleted in the user folder.
echo("fileBase: ", fileBase("data/a.b.c"), " ", fileBase("dir.x/name"), " ", fileBase("a.b.c"));
echo("fileExt: ", fileExt("dir.v2/name"), " ", fileExt("a/b.cs.dso"), " [", fileExt("a/b"), "]");
echo("fileName: ", fileName("dir/sub/a.b"), " filePath: ", filePath("dir/sub/a.b"), " bare: [", filePath("a.b"), "]");
echo("executable: ", getExecutableName());

%file = new FileObject();
%file.openForWrite("listing/one.txt");
%file.writeLine("1");
%file.openForWrite("listing/two.txt");
%file.writeLine("22");
%file.openForWrite("listing/sub/three.txt");
%file.close();
%file.delete();

echo("isFile: ", isFile("listing/one.txt"), " ", isFile("listing/none.txt"));
echo("fileSize: ", fileSize("listing/two.txt"), " ", fileSize("listing/none.txt"));
echo("writeable: ", isWriteableFileName("listing/new.txt"), " ", isWriteableFileName("missing/new.txt"));
// The platform lists in its own order: count and test the names.
%files = getFileList("listing");
echo("files: ", getWordCount(%files), " ", strstr(" " @ %files @ " ", " one.txt ") >= 0, " ", strstr(" " @ %files @ " ", " two.txt ") >= 0);
echo("no files: [", getFileList("listing/sub/none"), "]");

// Folders made and listed under the main folder.
echo("createPath: ", createPath("made/deep/er"), " dirs: [", getDirectoryList("made"), "] [", getDirectoryList("made", 1), "] [", getDirectoryList("made/deep/er"), "]");

// Copying is not available on this platform: the platform reports it as an
// assertion, which the test lets pass instead of ending the run.
$FP::DisableAsserts = false;
echo("pathCopy: ", pathCopy("listing/one.txt", "listing/copy.txt"));
$FP::DisableAsserts = true;
echo("refused: ", fileDelete("../outside.txt"), " [", getFileList("/etc"), "] ", createPath("listing/../../up"), " [", getDirectoryList("made/.."), "]");
// Names that merely hold dots are no climb.
echo("dots: ", createPath("dotted/a..b/...c"));

echo("deleted: ", fileDelete("listing/one.txt"), fileDelete("listing/two.txt"), fileDelete("listing/sub/three.txt"), " again: ", fileDelete("listing/one.txt"));
echo("chooser: [", getLoadFilename("Scripts|*.cs", "onChosen"), "]");
