// exec: names, missing files, the no-calls flag, source-only scripts.
echo("no dot: ", exec("noDotInName"));
echo("missing: ", exec("missing.cs"));
echo("no calls: ", exec("noted.cs", true), " ", isFunction("notedFunction"), " ", isObject(NotedObject));
echo("again: ", exec("noted.cs"), " ", notedFunction(), " ", isObject(NotedObject));
NotedObject.delete();
echo("prefs: ", exec("prefs.cs"), " ", $pref::fromPrefs, " compiled file: ", isFile("prefs.cs.dso"));
echo("compiled file of a script: ", isFile("noted.cs.dso") || $Scripts::ignoreDSOs);
