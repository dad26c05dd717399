// The sample's weapons and cover.  A stick and a pistol whose visible part
// is the stick prop (made by "createStateProp" when a character takes the
// weapon), and a crate that loses its hit points through cracked, broken
// and rubble states to destroyed, laying a scorch mark where it stood.
datablock StatePropState(SampleStartState) { name = "start"; };
datablock StatePropState(SampleCrackedState) { name = "cracked"; };
datablock StatePropState(SampleBrokenState) { name = "broken"; };
datablock StatePropState(SampleRubbleState) { name = "rubble"; };
datablock StatePropState(SampleDestroyedState) { name = "destroyed"; removeCollisionInThisState = true; };
datablock StateProp(StickProp)
{
   shapeName = "shapes/stick.dts";
   states[0] = SampleStartState;
   states[1] = SampleCrackedState;
   states[2] = SampleBrokenState;
   states[3] = SampleRubbleState;
   states[4] = SampleDestroyedState;
};
datablock StateProp(CrateProp)
{
   shapeName = "shapes/crate.dts";
   states[0] = SampleStartState;
   states[1] = SampleCrackedState;
   states[2] = SampleBrokenState;
   states[3] = SampleRubbleState;
   states[4] = SampleDestroyedState;
};
datablock DecalData(SampleScorch) { textureName = "dovik/data/decals/bullet"; sizeX = 1.5; sizeY = 1.5; };

function StickProp::createStateProp(%data, %id)
{
   return new StatePropInstance() { prop = %id; stateName = "start"; };
}

datablock WeaponData(Stick) { propName = "StickProp"; lockNode = "rHand"; };
datablock WeaponData(Pistol) { propName = "StickProp"; isGun = true; weaponPowerRating = 2; };

// A crate of cover beside a marker: destroying it takes the marker's
// protections away.
function placeSampleCover(%name, %marker, %offset)
{
   return new CombatStatePropInstance(%name)
   {
      prop = CrateProp;
      position = VectorAdd(%marker.position, %offset);
      hitPoints = 60;
      intermediateStates[0] = "cracked 45";
      intermediateStates[1] = "broken 25";
      intermediateStates[2] = "rubble 10";
      coveredMarkerName = %marker.getName();
      destructionDecalName = "SampleScorch";
   };
}
