// Colour conversions between bytes and hue, saturation and value.
echo(RGBI2HSV("255 0 0"));
echo(RGBI2HSV("0 255 0"));
echo(RGBI2HSV("0 0 255"));
echo(RGBI2HSV("128 128 128"));
echo(RGBI2HSV("255 0 0 0"));
echo(RGBI2HSV(255, 0, 255));
// Separate numbers are truncated to their low 8 bits; what no integer holds is 0.
echo(RGBI2HSV(511.9, 0, 0, -1));
echo(RGBI2HSV("1e30", "nan", 0));
// Numbers a text leaves out count as 0.
echo(RGBI2HSV("255"));
echo(HSV2RGBI("0 1 1"));
echo(HSV2RGBI("0.5 1 1"));
echo(HSV2RGBI("1 1 1"));
echo(HSV2RGBI("0 1 1 0.5"));
echo(HSV2RGBI(0, 0, 0.5));
echo(HSV2RGBI(0.25, 1, 1, 1));
// Hues outside 0 to 1 and values above 1: the last sector, bytes clamped.
echo(HSV2RGBI("-0.5 1 1"));
echo(HSV2RGBI("1e30 1 2"));
echo(HSV2RGBI("nan 1 1"));
echo("[", RGBI2HSV(1, 2), "]");
echo("[", HSV2RGBI(1, 2), "]");
