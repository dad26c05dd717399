// Cache files: loading a movie writes "<movie>.csh" into the user folder,
// beginning "gsc"; a damaged cache is replaced by a fresh one on the next
// load, a sound one is used as it is; CreateFlashCache builds a missing
// cache and leaves an up-to-date one alone.
function resetCanvas() {}
createCanvas("Cache");
new GuiFlash(Clip) { Extent = "320 240"; };

new FileObject(CacheFile);
/// The file's first line (as far as script text holds it).
function firstLine(%file)
{
   CacheFile.openForRead(%file);
   %line = CacheFile.readLine();
   CacheFile.close();
   return %line;
}
function writeCache(%text)
{
   CacheFile.openForWrite("clip.swf.csh");
   CacheFile.writeLine(%text);
   CacheFile.close();
}

Clip.loadMovie("clip.swf");
%made = firstLine("clip.swf.csh");
echo("cache after loading: " @ isFile("clip.swf.csh") @ ", begins " @ getSubStr(firstLine("clip.swf.csh"), 0, 3));
Clip.loadMovie("clip.swf");
echo("loaded again, the cache kept: " @ (firstLine("clip.swf.csh") $= %made));

writeCache("gsc7 not a cache of version 8");
echo("damaged: " @ (firstLine("clip.swf.csh") !$= %made));
Clip.loadMovie("clip.swf");
echo("after loading, rewritten: " @ (firstLine("clip.swf.csh") $= %made) @ ", movie " @ Clip.movieName);

writeCache("gsc");
Clip.loadMovie("clip.swf");
echo("a truncated cache: movie " @ Clip.movieName @ ", rewritten: " @ (firstLine("clip.swf.csh") $= %made));

echo("CreateFlashCache with one argument: " @ CreateFlashCache("minigame.swf") @ ", made: " @
     isFile("minigame.swf.csh") @ ", the control keeps " @ Clip.movieName);
%game = firstLine("minigame.swf.csh");
echo("up to date, built again: " @ CreateFlashCache("minigame.swf") @ ", same: " @ (firstLine("minigame.swf.csh") $= %game));
echo("to a named cache: " @ CreateFlashCache("minigame.swf", "other.csh") @ ", made: " @ isFile("other.csh"));
echo("missing movie: " @ CreateFlashCache("missing.swf"));
