function Ns::f(%this, %a) { if (%a $= "x" || %a !$= 'y') return %a @ "b" SPC %a NL 2 TAB 3.5; else return -%a * 2 % 3 << 1; }
package P { function g(%x) { return Parent::g(%x) ? ~%x : !%x; } };
for (%i = 0; %i < 3; %i++) { switch$ (%i) { case "1" or "2": continue; default: break; } }
do { %x <<= 1; } while (%x < 100)
switch (%y) { case 1: x(); case 2: y(); default: z(); }
