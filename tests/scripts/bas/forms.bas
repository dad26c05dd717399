rem The second script syntax: blocks closed by "end", no semicolons needed,
rem "sub" for "function", "rem" comments and full-precision floats.
sub describe(%n)
   if %n < 0 then return "negative" else if %n == 0 then return "zero" end end
   return "positive"
end

function Greeter::hello(%this, %who) return "hello " @ %who end

package Loud
   sub describe(%n) return "LOUD " @ Parent::describe(%n) end
end

echo("describe: " @ describe(-2) SPC describe(0) SPC describe(3))
activatePackage(Loud)
echo("in package: " @ describe(1))
deactivatePackage(Loud)

%total = 0;;;
for %i = 0, %i < 5, %i++ do
   if %i == 3 then continue end
   %total += %i
end
echo("for: " @ %total)

%n = 3
while %n > 0 begin %n-- end
echo("while begin: " @ %n)
%n = 3
while %n > 0 do
   %n = %n - 1; if %n == 1 then break end
end
echo("while do: " @ %n)

switch$ "b"
   case "a" or "b": echo("switch$: a or b")
   default: echo("switch$: other")
end
switch 7
   case 1: echo("switch: one")
   case 2: echo("switch: two")
   default: echo("switch: default")
end

%o = new ScriptObject(BasObject)
   class = Greeter
   count = 2
   list[1, 2] = "one-two"
end
echo("object: " @ %o.getName() SPC %o.count SPC %o.list1_2 SPC %o.hello("bas"))
%g = new SimGroup(BasGroup) new ScriptObject(BasChild) end; new ScriptObject() end end
echo("children: " @ %g.getCount() SPC %g.getObject(0).getName())
%o.delete() %g.delete() %x = "two" echo("three statements on a line: " @ %x)

rem Floats keep double precision here; the default syntax narrows them.
echo("full precision: " @ (16777217.0 - 16777216) SPC eval("return 16777217.0 - 16777216;"))
sub remark() return "remark is a name" end
echo(remark()) rem and this is a comment
