// The server container's script queries: rays, box-empty tests and the
// radius search with its cursor.
new TestBoxObject(Target) { position = "10 0 0"; };

// A ray along +x enters the -x face at x = 9.
%hit = containerRayCast("0 0 0", "20 0 0", 1);
echo("ray: ", getWord(%hit, 0) == Target.getId(), " at ", getWords(%hit, 1));
echo("other type bits: ", containerRayCast("0 0 0", "20 0 0", 2));
echo("missing numbers are 0: ", getWords(containerRayCast("0", "20", 1), 1));
echo("exempt: ", containerRayCast("0 0 0", "20 0 0", 1, Target));
echo("hit again afterwards: ", getWord(containerRayCast("0 0 0", "20 0 0", 1), 0) == Target.getId());
echo("exempt naming nothing: ", getWord(containerRayCast("0 0 0", "20 0 0", 1, NoSuchThing), 0) ==
     Target.getId());
echo("from inside: ", containerRayCast("10 0 0", "20 0 0", 1));
echo("backwards: ", getWords(containerRayCast("20 0.5 0", "0 0.5 0", 1), 1));

// A turned, scaled box: the normal comes back in the world.
new TestBoxObject(Turned) { position = "0 50 0"; rotation = "0 0 1 90"; scale = "2 1 1"; typeMask = 2; };
%hit = containerRayCast("0 40 0", "0 60 0", 2);
echo("turned: at ", getWords(%hit, 1, 3), ", normal within 1e-6 of -y: ",
     VectorDist(getWords(%hit, 4), "0 -1 0") < 0.000001);

// An object too big for the grid lives in the overflow bin and wins a tie
// with a binned one.
new TestBoxObject(Small) { position = "10 0 0"; typeMask = 4; };
new TestBoxObject(Huge) { position = "609 0 0"; objectBox = "-600 -600 -1 600 600 1"; typeMask = 4; };
echo("tie goes to the overflow bin: ", getWord(containerRayCast("0 0 0", "20 0 0", 4), 0) ==
     Huge.getId());
Huge.delete();
Small.delete();
Turned.delete();

// A client copy lives in the client's container, which script does not ask.
new TestBoxObject(Copy) { position = "10 0 0"; clientCopy = true; typeMask = 8; };
echo("client copy: ", containerRayCast("0 0 0", "20 0 0", 8), " ", containerBoxEmpty(8, "10 0 0", 1));
Copy.delete();

// Box-empty: any polygon of an object inside the box.
echo("overlapping: ", containerBoxEmpty(1, "12 0 0", 1.5));
echo("beside it: ", containerBoxEmpty(1, "13 0 0", 1.5));
echo("other type bits: ", containerBoxEmpty(2, "12 0 0", 1.5));
echo("x radius alone serves y and z: ", containerBoxEmpty(1, "10 2.5 0", 2),
     containerBoxEmpty(1, "10 0 2.5", 2), " (but not given ones: ",
     containerBoxEmpty(1, "10 2.5 0", 2, 1), containerBoxEmpty(1, "10 0 2.5", 2, 2, 1), ")");
Target.delete();

// The radius search: nearest world-box centre first.
new TestBoxObject(Near) { position = "3 0 0"; };
new TestBoxObject(Far) { position = "0 8 0"; };
new TestBoxObject(Middle) { position = "0 0 -5"; objectBox = "-1 -2 -3 1 2 3"; };
new TestBoxObject(Outside) { position = "30 0 0"; };
new TestBoxObject(Other) { position = "1 0 0"; typeMask = 2; };
initContainerRadiusSearch("0 0 0", 10, 1);
for (%id = containerSearchNext(); %id != 0; %id = containerSearchNext())
   echo(%id.getName(), " at ", containerSearchCurrDist(), ", radius distance ",
        containerSearchCurrRadiusDist());
echo("after the end: ", containerSearchNext(), " ", containerSearchNext(), " ",
     containerSearchCurrDist(), " ", containerSearchCurrRadiusDist());

// Deleting an object between steps.
initContainerRadiusSearch("0 0 0", 10, 1);
echo("before the first step: ", containerSearchCurrDist());
echo("first: ", containerSearchNext().getName());
Near.delete();
echo("on the deleted one: ", containerSearchCurrDist(), " ", containerSearchCurrRadiusDist());
Middle.delete();
echo("next skips the deleted: ", containerSearchNext().getName());
echo("then: ", containerSearchNext());

// A box reaching into the radius counts, wherever its centre.
new TestBoxObject(Long) { position = "14 0 0"; objectBox = "-5 -1 -1 5 1 1"; };
initContainerRadiusSearch("0 0 0", 10, 1);
echo("reaching in: ", containerSearchNext().getName(), " ", containerSearchNext().getName(), " ",
     containerSearchNext());
Long.delete();
Far.delete();
Outside.delete();
Other.delete();
