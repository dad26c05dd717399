// Datablocks that objects use are not deleted: deleting one is refused with
// one error naming its users' count, and the objects go on with it; once
// they are gone it goes.  A mission that deletes its objects and then its
// datablocks frees everything; a group removed with a datablock in use
// leaves it to its last user.

datablock StaticShapeData(BoxData) { shapeFile = "shapes/box.dts"; className = "Crate"; };
function Crate::onRemove(%data, %obj) { echo("  Crate::onRemove " @ %obj.getName() @ " of " @ %data.getName()); }
new StaticShape(Box) { dataBlock = BoxData; };
new StaticShape(Other) { dataBlock = BoxData; };
BoxData.delete();
echo("in use by two: " @ isObject(BoxData) @ ", the shape's datablock kept " @ (Box.getDataBlock() == BoxData.getId()));
Box.delete();
Other.delete();
BoxData.delete();
echo("unused, it goes: " @ isObject(BoxData));

// Each kind of object holds its datablock the same way.
datablock TriggerData(GateData) { tickPeriodMS = 100; };
datablock PathCameraData(TrackData) { category = "cameras"; };
datablock MissionMarkerData(PostData) { shapeFile = "shapes/box.dts"; };
datablock PlayerData(HeroData) { shapeFile = "shapes/box.dts"; };
datablock CameraData(EyeData) { category = "cameras"; };
datablock LightningData(StormData) { category = "storm"; };
new Trigger(Gate) { dataBlock = GateData; polyhedron = "0 0 0 1 0 0 0 1 0 0 0 1"; };
new PathCamera(Track) { dataBlock = TrackData; };
new MissionMarker(Post) { dataBlock = PostData; };
new Player(Hero) { dataBlock = HeroData; };
new Camera(Eye) { dataBlock = EyeData; };
new Lightning(Storm) { dataBlock = StormData; };
%blocks = "GateData TrackData PostData HeroData EyeData StormData";
for (%i = 0; %i < getWordCount(%blocks); %i++)
   getWord(%blocks, %i).delete();
echo("all kept: " @ isObject(GateData) @ isObject(TrackData) @ isObject(PostData) @ isObject(HeroData) @
     isObject(EyeData) @ isObject(StormData));

// Declared again with a value its preload refuses, while in use: the
// block stays and its callbacks still reach it.
datablock StaticShapeData(CrateData) { shapeFile = "shapes/box.dts"; };
datablock StaticShapeData(SpareData) { shapeFile = "shapes/box.dts"; };
function CrateData::onNewDataBlock(%data, %obj) { echo("  CrateData::onNewDataBlock " @ %obj.getName()); }
new StaticShape(Crate1) { dataBlock = CrateData; };
datablock StaticShapeData(CrateData) { shapeFile = "shapes/nosuch.dts"; };
echo("declared again: " @ isObject(CrateData));
Crate1.setDataBlock(SpareData);
Crate1.setDataBlock(CrateData);

// A mission: its objects go first, then its datablocks, all of them.
%objects = "Gate Track Post Hero Eye Storm Crate1";
for (%i = 0; %i < getWordCount(%objects); %i++)
   getWord(%objects, %i).delete();
new SimGroup(MissionGroup) {
   new StaticShape() { dataBlock = SpareData; };
   new Trigger() { dataBlock = GateData; polyhedron = "0 0 0 1 0 0 0 1 0 0 0 1"; };
};
MissionGroup.delete();
deleteDataBlocks();
echo("after the mission: " @ DataBlockGroup.getCount() @ " datablocks");
datablock StaticShapeData(FirstAgain) { shapeFile = "shapes/box.dts"; };
echo("the next datablock is " @ FirstAgain.getId());

// deleteDataBlocks with an object still on one: that one stays, reported
// once, and new datablocks follow it.
datablock StaticShapeData(Kept) { shapeFile = "shapes/box.dts"; };
datablock TriggerData(Dropped) { tickPeriodMS = 100; };
new StaticShape(Holder) { dataBlock = Kept; };
deleteDataBlocks();
echo("left: " @ DataBlockGroup.getCount() @ ", Kept " @ Kept.getId() @ ", Dropped " @ isObject(Dropped));
datablock TriggerData(Later) { tickPeriodMS = 100; };
echo("the next datablock is " @ Later.getId());

// A group removed with a datablock that an object still uses.
new SimGroup(Loose);
Loose.add(Kept);
Loose.delete();
echo("the group's datablock is gone from the world: " @ isObject(Kept) @ ", its shape lives on: " @ isObject(Holder));
Holder.delete();
echo("still running");
