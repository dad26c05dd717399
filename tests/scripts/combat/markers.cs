// A fighter's return marker: protections copied from it (unless script set
// the fighter's own) and set on both, the combat proxy position (a named
// proxy marker first, then the return marker), and knock-back.
exec("./setup.cs");
new Player(Guard) { dataBlock = GuardData; position = "1 2 0"; };
new Marker(Home) { position = "5 5 0"; MeleeAttackProtected = true; };
new Marker(Proxy) { position = "9 9 0"; };
new Party(Squad);
Squad.addMember(Guard);

function protections(%obj) { return %obj.isProtected(true) SPC %obj.isProtected(false); }
function proxy(%obj) { return testCombatProxyPosition(%obj, false) @ " / " @ testCombatProxyPosition(%obj, true); }

echo("no return marker: " @ Guard.getReturnMarker() @ ", proxy " @ proxy(Guard));
Guard.setReturnMarker(Proxy);
Guard.setReturnMarker(Punch);
Guard.setReturnMarker(Home);
echo("return marker " @ nameOf(Guard.getReturnMarker()) @ ", proxy " @ proxy(Guard));
Guard.combatProxyPositionMarker = "Proxy";
echo("named proxy: " @ proxy(Guard));
Guard.combatProxyPositionMarker = "Nothing";
echo("a name that finds nothing: " @ proxy(Guard));

Squad.refreshProtections();
echo("refreshed from the marker (melee ranged): " @ protections(Guard));
Guard.setIsBlockedFromAttack(true);
echo("setIsBlockedFromAttack(true): " @ protections(Guard) @ ", marker " @ Home.MeleeAttackProtected SPC
     Home.RangedAttackProtected);
Home.RangedAttackProtected = false;
Guard.setProtectionByScript(true);
Squad.refreshProtections();
echo("protected by script, refresh keeps " @ protections(Guard));
Guard.setProtectionByScript(false);
Squad.refreshProtections();
echo("refresh again " @ protections(Guard));
Guard.setIsBlockedFromAttack(false);
echo("setIsBlockedFromAttack(false): " @ protections(Guard) @ ", marker " @ Home.MeleeAttackProtected SPC
     Home.RangedAttackProtected);
