// The space dump: every geom of the five spaces with its owner, bits and
// place, by space: any collide bit makes a collider, static bits a hard
// collidee, items a soft one, vehicle bits alone a context, no bits or the
// explosion bit an ignored geom.  A client copy and an object of shape
// "none" have no geom.  Handles and addresses print as "0x(address)" in
// this file (the golden runner writes them so).  A place outside
// (-10000, 10000) is printed as an error.
vodeDumpCollisionSpace();

new TestBoxObject(Walker) { position = "1 2 3"; collideBits = 1; categoryBits = 16384; };
new TestBoxObject(Floor) {
   objectBox = "-10 -10 -1 10 10 0";
   physicsShape = "box";
   categoryBits = 1;
};
new TestBoxObject(Crate) { position = "-4.5 0.25 1"; categoryBits = 32768; };
new TestBoxObject(Talker) { position = "0 7 0"; categoryBits = 196608; };
new TestBoxObject(Blast) { categoryBits = 524288; };
new TestBoxObject() { position = "0 0 -2"; };
new TestBoxObject(Copy) { clientCopy = true; categoryBits = 1; };
new TestBoxObject(NoGeom) { physicsShape = "none"; categoryBits = 1; };
new TestBoxObject(FarAway) { objectBox = "20000 0 0 20002 2 2"; categoryBits = 1; };
vodeDumpCollisionSpace();

// A deleted object takes its geom with it.
Crate.delete();
FarAway.delete();
Walker.delete();
Floor.delete();
vodeDumpCollisionSpace();
