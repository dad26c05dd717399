// Array elements are variables named by the array's name joined with the
// index text.  Names match without regard to case, and thousands of names
// that differ only in their last characters stay apart.
function fill(%count)
{
   for (%i = 0; %i < %count; %i++)
      %mark[%i] = %i * 2;
   %sum = 0;
   for (%i = 0; %i < %count; %i += 97)
      %sum += %MARK[%i];
   return %sum SPC %Mark[%count - 1] SPC (%mark[%count] $= "") SPC %mark9 SPC %mark[09];
}
echo("fill: ", fill(3000));

// Two indices join with "_"; a word index is its text, case ignored.
$grid[1, 2] = "a";
echo("grid: ", $grid1_2, " ", $GRID["1_2"], " ", $grid[1 @ "_" @ 2]);
$name["Vorn"] = "v";
echo("words: ", $NAME["vorn"], $name["VORN"], $nameVorn);
%half = 1.5;
$zzPart[%half] = "h";
$zzPart[1e6] = "big";
echo("number texts: ", $zzPart["1.5"], " ", $zzPart["1e+06"], " [", $zzPart[1000000], "]");
export("$zzPart*");
// Bytes above 127 are not letters: they match only themselves.
$word["\xC9"] = 1;
$word["\xE9"] = 2;
echo("high bytes: ", $word["\xC9"], $word["\xE9"]);

// Classes are found by name; the compiler keeps the first spelling of a
// name it meets, so another case finds the class too.
%made = new ScriptObject();
echo("made: ", isObject(%made), " ", %made.getClassName());
%made.delete();
%wrongCase = new scriptobject();
echo("wrong case: ", isObject(%wrongCase));
%unknown = new NoSuchClass();
echo("unknown: ", isObject(%unknown));
