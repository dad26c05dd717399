new ScriptObject(Obj : Parent, 1, "two") { f = 1; a[1, 2] = "x"; new SimSet(Kid) { datablock = D; }; };
datablock ItemData(Thing : Other) { shape = "a.dts"; mass = 1e3; };
%o.f = {1, 2}; %o.g[3] -= 2; %o.m(1).n = true;
