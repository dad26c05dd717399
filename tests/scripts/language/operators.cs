// Operators and the value conventions of the three stacks.
echo(1 + 2 @ "x");
echo("modulo: ", 7 % 0, " ", -7 % 2, " ", 7 % -2, " ", 8 % 3);
echo("shifts: ", 1 << 65, " ", 1 << 31, " ", -8 >> 1, " ", 1 << -1);
echo("bits: ", 6 & 3, " ", 6 | 3, " ", 6 ^ 3, " ", ~0, " ", !0, " ", !5);
%empty = "";
%word = "abc";
echo("logic: ", 2 && 3, " ", 0 && 3, " ", 0 || 5, " ", 4 || 5, " ", !%empty, " ", !%word);
echo("string equality: ", "abc" $= "ABC", " ", "abc" !$= "ABD", " ", "a" $= "ab");
echo("numeric equality: ", "1.0" == 1, " ", 2 != 2.5, " ", 3 < 4, " ", 4 <= 4, " ", 5 > 6, " ", 5 >= 6);
echo("float: ", 1 / 4, " ", 10 / 4, " ", 2.5 * 2, " ", -(3), " ", 1000000, " ", 123456.5, " ", 1 / 3);
echo("concat: ", "a" SPC "b", "|", "a" TAB "b", "|", "a" @ 1.5, "|", "x" NL "y");
echo("comma: ", a, b);

// Numbers become text with the low 32 bits as a signed integer.
echo("wrap: ", 4294967295 + 0, " ", 2147483647 << 1, " ", (1 << 32) + 5);
echo("int widening: ", (-1 & 4294967295) + 0.5);

// NaN: equal, less and less-or-equal hold; not-equal does not.
%inf = 1 / 0;
%nan = %inf - %inf;
echo("nan: ", %nan, " == ", %nan == 1, " < ", %nan < 1, " <= ", %nan <= 1, " > ", %nan > 1, " >= ", %nan >= 1, " != ", %nan != 1);
echo("inf: ", %inf, " ", -%inf, " ", %inf > 100000);

// The ternary picks a part; conditions on text read it as a number.
%zero = "0";
echo("ternary: ", 1 ? "yes" : "no", " ", %zero ? "yes" : "no", " ", "2x" ? "yes" : "no");
