// Exec'd from paths.cs: path expansion against this file's name.
echo("running ", $Con::File);
echo("~: ", expandFilename("~/data/x.png"));
echo("./: ", expandFilename("./y.cs"));
echo("../: ", expandFilename("../z.cs"));
echo(":: ", expandFilename(":w.cs"));
exec("./helper.cs");
