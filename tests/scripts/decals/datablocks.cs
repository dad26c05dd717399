// Decal datablocks: preload's checks on the server, the fields' defaults.
datablock DecalData(Negative) { sizeX = -1; sizeY = -2; textureName = "t/mark"; };
echo("sizes: ", Negative.sizeX, " ", Negative.sizeY);

datablock DecalData(Nameless) { sizeX = 2; };
echo("nameless exists: ", isObject(Nameless));

datablock DecalData(Defaults) { textureName = "t/mark"; };
echo("defaults: ", Defaults.sizeX, " ", Defaults.sizeY, " ", Defaults.sizeVariance, " ",
     Defaults.scaleOverTime, " ", Defaults.scaleOverTimeLifePCT, " ", Defaults.SelfIlluminated,
     " ", Defaults.LifeSpan, " ", Defaults.priority);
datablock DecalData(Urgent : Defaults) { priority = "High"; };
echo("priority: ", Urgent.priority);
