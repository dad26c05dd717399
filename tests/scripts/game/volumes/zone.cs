// Physical zones: the modifiers limited when the zone is added, the volume,
// container searches and switching on and off.

new PhysicalZone(Wild) {
   velocityMod = 50;
   gravityMod = -100;
   appliedForce = "0 50000 -50000";
   polyhedron = "-2 -2 0 4 0 0 0 4 0 0 0 4";
};
echo("limited: velocity " @ Wild.velocityMod @ ", gravity " @ Wild.gravityMod @ ", force " @
     Wild.appliedForce);
echo("zone bit: " @ ((Wild.getType() & 8388608) != 0));
echo("world box: " @ Wild.getWorldBox());

new PhysicalZone(Tame) { velocityMod = -40; gravityMod = 40; appliedForce = "40000 -40000 0"; };
echo("at the limits, kept: " @ Tame.velocityMod SPC Tame.gravityMod @ ", " @ Tame.appliedForce);
echo("no polyhedron: box " @ Tame.getWorldBox() @ ", text " @ Tame.polyhedron);

new PhysicalZone(Odd) { velocityMod = "abc"; polyhedron = "1 2"; };
echo("not numbers: velocity " @ Odd.velocityMod @ ", text " @ Odd.polyhedron);

new TestBoxObject(Inside) { position = "0 0 1"; };
echo("a zone without a polyhedron contains nothing: " @ testZoneContains(Tame, Inside));

// A zone found by a container search of its bit (0x800000).
initContainerRadiusSearch("0 0 1", 1, 8388608);
while ((%found = containerSearchNext()) != 0)
   echo("found " @ %found.getName());

echo("active: " @ testZoneActive(Wild));
Wild.deactivate();
Wild.deactivate();
echo("deactivated: " @ testZoneActive(Wild));
Wild.activate();
echo("activated: " @ testZoneActive(Wild));

Wild.delete();
Tame.delete();
Odd.delete();
Inside.delete();
