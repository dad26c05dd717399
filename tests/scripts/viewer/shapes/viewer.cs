// The companion script that the viewer runs before it loads viewer.dts.
echo("viewer.cs: companion script ran");
