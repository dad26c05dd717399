// addMaterialMapping fills the one object named MaterialPropertyMap.
echo("without the map:" SPC addMaterialMapping("Rock", "color: 1 0.5"));

new MaterialPropertyMap(MaterialPropertyMap);
echo("first:" SPC addMaterialMapping("Rock", "color: 1 0.5 0.25 1 0.8", "Detail: rockDetail",
                                     "ENVIRONMENT: sky 0.5", "sound: 3"));
// Names match without regard to case; unknown prefixes warn, empty ones are skipped.
echo("again:" SPC addMaterialMapping("rock", "foo: bar", "", "detail:"));
echo("bare:" SPC addMaterialMapping("Grass"));
MaterialPropertyMap.delete();
