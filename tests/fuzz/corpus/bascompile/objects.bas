package P function g() end end
switch$ %x case "a" or "b": y() default: z() end
new X(n : p, 1) a = 1; b[1, 2] = 0.1 new Y() end; end;
datablock D(X) datablock = E end
while %a begin %o.f[1]-- %o.g(1).h = {3, 4} end
