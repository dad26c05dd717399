// The story-progress record: its defaults, the read-only version, the NPC
// flags that are array entries, the doubly declared MKY_card1, the dirty
// flag, the creator-record helpers and the registered instance.
new GameState(Story);
echo("defaults: Miss_Hood " @ Story.Miss_Hood @ ", Miss_QuellbyHouse " @ Story.Miss_QuellbyHouse @
     ", Miss_Fair " @ Story.Miss_Fair @ ", GameDifficulty " @ Story.GameDifficulty @
     ", VornName " @ Story.VornName @ ", isMale " @ Story.isMale @ ", bodyType " @
     Story.bodyType @ " " @ Story.bodyTypeString @ ", Version " @ Story.Version);
echo("positions: " @ Story.Pos_Vorn @ " / " @ Story.Pos_Oskel @ " / " @ Story.Pos_Prane);
echo("initiative percent: " @ Story.NPC_Initiative_Percent[0] @ " " @
     Story.NPC_Initiative_Percent[1] @ " " @ Story.NPC_Initiative_Percent[2] @ " " @
     Story.NPC_Initiative_Percent[3]);
echo("weapons: Oskel " @ Story.OskelUpgrade @ " " @ Story.OskelCurrentWeapon @ ", Prane " @
     Story.PraneUpgrade @ " " @ Story.PraneCurrentWeapon @ ", Vorn " @ Story.PlayerUpgrade @
     " " @ Story.PlayerCurrentWeapon);
echo("colour 0: " @ Story.Crap_ColorR[0] @ ", choices '" @ Story.DLG_selectedChoices @ "'");
echo("globals: " @ $gDifficultyAny SPC $gDifficultyEasy SPC $gDifficultyNormal SPC
     $gDifficultyHard SPC $gDifficultyInsane @ ", types " @ $dovik::numEnemyTypes SPC
     $dovik::numNPCTypes);

Story.Version = 3;
echo("Version = 3 leaves " @ Story.Version);
Story.NPC_Guard = true;
echo("NPC_Guard true: NPC_Enemy_By_Index[16] " @ Story.NPC_Enemy_By_Index[16]);
Story.NPC_Adventure_By_Index[5] = true;
echo("NPC_Adventure_By_Index[5] true: NPC_DrVelkorNPC " @ Story.NPC_DrVelkorNPC);
Story.NPC_DrVelkorNPC = false;
echo("NPC_DrVelkorNPC false: entry 5 " @ Story.NPC_Adventure_By_Index[5]);
Story.MKY_card1 = 7;
echo("MKY_card1 = 7 reads " @ Story.MKY_card1);

Story.setDirty(false);
Story.unlockMap();
echo("unlockMap: Miss_Fair " @ Story.Miss_Fair @ " Miss_Asylum " @ Story.Miss_Asylum @
     ", dirty " @ Story.isDirty());
Story.GameDifficulty = 2;
echo("GameDifficulty set: dirty " @ Story.isDirty());
Story.setDirty(false);
Story.someNote = "x";
echo("a dynamic field set: dirty " @ Story.isDirty());

function parts(%gs, %n)
{
   %text = "";
   for (%i = 0; %i < %n; %i++)
      %text = %text @ %gs.Crap_Parts[%i] @ " ";
   return %text @ "(count " @ %gs.NumCrapParts @ ")";
}
Story.setDirty(false);
function crap(%text)
{
   Story.updateCrap(%text);
   echo("updateCrap(\"" @ %text @ "\"): " @ parts(Story, 4));
}
crap("3 5 7");
crap("");
crap("1 2 ");
crap("4  9");
crap(" 6");
crap("abc 8");
echo("dirty after updateCrap " @ Story.isDirty());
%many = "";
for (%i = 1; %i <= 40; %i++)
   %many = %many @ %i @ " ";
Story.updateCrap(%many);
echo("40 numbers: " @ parts(Story, 2));
echo("entry 15 " @ Story.Crap_Parts[15]);
%long = "";
for (%i = 0; %i < 1000; %i++)
   %long = %long @ "7";
Story.updateCrap(%long);
echo("1000 digits: " @ parts(Story, 2));

echo("TranslateEp1ToEp2, a male record of parts 0..10:");
for (%i = 0; %i < 16; %i++)
   Story.Crap_Parts[%i] = %i < 11 ? %i : -5;
Story.Crap_ColorR[10] = "1 2 3 4";
Story.TranslateEp1ToEp2();
echo(parts(Story, 16));
echo("colour R 6 is the old 10: " @ Story.Crap_ColorR[6] @ ", 7 the old 6: " @ Story.Crap_ColorR[7]);
echo("a female record with parts[0] 3 and [2] 2:");
Story.bodyType = "female1";
Story.Crap_Parts[0] = 3;
Story.Crap_Parts[2] = 2;
Story.TranslateEp1ToEp2();
echo(parts(Story, 3));

Story.delete();
