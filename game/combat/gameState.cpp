// The story-progress record: its fields, the change hooks that mark it dirty,
// and the creator-record helpers.
#include "game/combat/gameState.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"

#include <cstring>
#include <climits>
#include <cstdlib>

// Story progress is kept as plain members that script reads and writes by field name. A write by
// name ends in onStaticModified, or in onDynamicModified for a field script made up, and marks the
// server copy dirty; a static name may also raise an update-mask bit chosen by its prefix.
// updateCrap and setCrapColors write members directly and raise their bit themselves. The server
// copy publishes itself as instance between onAdd and onRemove, and encounters and the difficulty
// hook reach the record through that pointer.
IMPLEMENT_CO_NETOBJECT(GameState);

// Null before a server copy is added and after one is removed, so readers test it first. A client
// copy never sets it.
GameState* GameState::instance = nullptr;

namespace {

// The two table sizes scripts read; bound again by every construction.
S32 sNumEnemyTypes = GameState::NumEnemyTypes;
// A console variable is bound to the address of an S32, so the class constants are copied into
// variables of their own.
S32 sNumNPCTypes = GameState::NumNPCTypes;

// Each body type is a separate bit. translateEp1ToEp2 compares against 8 and 16, the two female
// rows, so changing these values means changing that test too.
const EnumTable::Enums sBodyTypes[] = {
   {1, "male1"}, {2, "male2"}, {4, "male3"}, {8, "female1"}, {16, "female2"},
};
// The 5 is the number of rows above and has to grow with them.
const EnumTable sBodyTypeTable(5, sBodyTypes);

/// Update-mask bit of a field changed by name, by its name's prefix; the
/// first prefix that matches counts.
struct MaskPrefix
{
   // Compared with the start of the field name, case included.
   const char* prefix;
   U32 bit;
};
// Prefixes can share a bit, as "Pos_" and "Curr" do with 2. "collec" covers the "collect_" fields.
// A new group of fields gets its update bit only if its names begin with a prefix listed here.
const MaskPrefix sMaskPrefixes[] = {
   {"Miss_", 1},     {"Crap_", 16},  {"movie_", 8},  {"collec", 32},    {"adv_", 64},
   {"NPC_", 128},    {"Pos_", 2},    {"Curr", 2},    {"Lvl_", 4},       {"MKY_", 256},
   {"DLG_", 512},    {"stats_", 1024}, {"Tutorial_", 2048},
};

// "movie_intro" matches "movie_" and gives 8; "CurrentMission" matches "Curr" and gives 2.
// "currentSupportNPC" starts with a small letter and "CrapIDString" lacks the underscore of
// "Crap_", so both give 0.
U32 maskBitOf(const char* fieldName)
{
   for (const MaskPrefix& entry : sMaskPrefixes)
      if (std::strncmp(fieldName, entry.prefix, std::strlen(entry.prefix)) == 0)
         return entry.bit;
   // 0 tells onStaticModified that there is no bit to raise.
   return 0;
}

/// Leading blanks skipped, anything unreadable 0, out of range clamped.
S32 readCrapNumber(const char* text)
{
   // Reading stops at the first character that is not part of the number, so "12 7" gives 12 and
   // the caller needs no terminator between tokens. Where long is as wide as S32, strtol has
   // already clamped the value and the two tests below are never true.
   long value = std::strtol(text, nullptr, 10);
   if (value > INT_MAX)
      return INT_MAX;
   if (value < INT_MIN)
      return INT_MIN;
   return S32(value);
}

/// Entries 6 to 10 move one up, the old 10 becomes 6.
template <typename T> void rotateEp1Entries(T* entries)
{
   // The old entry 10 is saved first because the loop overwrites it in its first pass.
   T last = entries[10];
   // Going downward copies each entry before it is overwritten. Entries 6 to 10 holding 1 2 3 4 5
   // end as 5 1 2 3 4; an upward loop would spread the first value over all of them.
   for (U32 i = 10; i > 6; --i)
      entries[i] = entries[i - 1];
   entries[6] = last;
}

/// Raises a creator entry without wrapping past the largest number.
void raisePart(S32& part, S32 by) { part = part > INT_MAX - by ? INT_MAX : part + by; }

// Looks instance up at each call, so the hook can be registered before any game state exists;
// until then the answer is 0.
S32 difficultyNow() { return GameState::instance ? GameState::instance->GameDifficulty : 0; }

} // namespace

GameState::GameState()
{
   // Ghostable lets the object be copied to clients, and ScopeAlways keeps it in scope for every
   // client, wherever the player is.
   mNetFlags |= Ghostable | ScopeAlways;
   Con::addVariable("dovik::numEnemyTypes", TypeS32, &sNumEnemyTypes);
   Con::addVariable("dovik::numNPCTypes", TypeS32, &sNumNPCTypes);
}

// Binds each script name to a member's offset. The name matters beyond script: maskBitOf looks at
// its first characters, so renaming a field can change or remove the update bit that a write
// raises.
void GameState::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   // These names share the prefix "Miss_", so a write by name raises bit 1. The "Entered_" names
   // of the next group match no prefix and only mark the record dirty.
   addGroup("Missions", "These are the missions areas that unlock as the game progresses.");
   addField("Miss_Hood", TypeBool, Offset(Miss_Hood, GameState));
   addField("Miss_QuellbyHouse", TypeBool, Offset(Miss_QuellbyHouse, GameState));
   addField("Miss_Asylum", TypeBool, Offset(Miss_Asylum, GameState));
   addField("Miss_Wealthy", TypeBool, Offset(Miss_Wealthy, GameState));
   addField("Miss_Symposium", TypeBool, Offset(Miss_Symposium, GameState));
   addField("Miss_Fair", TypeBool, Offset(Miss_Fair, GameState));
   endGroup("Missions");
   addGroup("LevelEntryHistory", "whether or not you've entered a level yet");
   addField("Entered_Hood", TypeBool, Offset(Entered_Hood, GameState));
   addField("Entered_QuellbyHouse", TypeBool, Offset(Entered_QuellbyHouse, GameState));
   addField("Entered_Asylum", TypeBool, Offset(Entered_Asylum, GameState));
   addField("Entered_Wealthy", TypeBool, Offset(Entered_Wealthy, GameState));
   addField("Entered_Symposium", TypeBool, Offset(Entered_Symposium, GameState));
   addField("Entered_Fair", TypeBool, Offset(Entered_Fair, GameState));
   endGroup("LevelEntryHistory");
   addGroup("Location", "These describe the player's location.");
   addField("CurrentMission", TypeFilename, Offset(CurrentMission, GameState));
   addField("Pos_Vorn", TypePoint3F, Offset(Pos_Vorn, GameState));
   addField("Pos_Oskel", TypePoint3F, Offset(Pos_Oskel, GameState));
   addField("Pos_Prane", TypePoint3F, Offset(Pos_Prane, GameState));
   endGroup("Location");
   // No name in this group or the two after it matches a prefix: a write marks the record dirty
   // but raises no update bit.
   addGroup("PlayerStats");
   addField("GameDifficulty", TypeS32, Offset(GameDifficulty, GameState));
   addField("XP_Vorn", TypeS32, Offset(XP_Vorn, GameState));
   addField("XP_Oskel", TypeS32, Offset(XP_Oskel, GameState));
   addField("XP_Prane", TypeS32, Offset(XP_Prane, GameState));
   addField("OskelInParty", TypeBool, Offset(OskelInParty, GameState));
   addField("PraneInParty", TypeBool, Offset(PraneInParty, GameState));
   addField("VornCombatRatingBonus", TypeS32, Offset(VornCombatRatingBonus, GameState));
   addField("OskelCombatRatingBonus", TypeS32, Offset(OskelCombatRatingBonus, GameState));
   addField("PraneCombatRatingBonus", TypeS32, Offset(PraneCombatRatingBonus, GameState));
   addField("VornHPMaxBonus", TypeS32, Offset(VornHPMaxBonus, GameState));
   addField("OskelHPMaxBonus", TypeS32, Offset(OskelHPMaxBonus, GameState));
   addField("PraneHPMaxBonus", TypeS32, Offset(PraneHPMaxBonus, GameState));
   addField("VornHitCounter", TypeS32, Offset(VornHitCounter, GameState));
   addField("OskelHitCounter", TypeS32, Offset(OskelHitCounter, GameState));
   addField("PraneHitCounter", TypeS32, Offset(PraneHitCounter, GameState));
   endGroup("PlayerStats");
   addGroup("CombatStuff");
   addField("VornCombatEffect", TypeString, Offset(VornCombatEffect, GameState));
   addField("OskelCombatEffect", TypeString, Offset(OskelCombatEffect, GameState));
   addField("PraneCombatEffect", TypeString, Offset(PraneCombatEffect, GameState));
   endGroup("CombatStuff");
   addGroup("CombatItemInventory");
   addField("BandageCount", TypeS32, Offset(BandageCount, GameState));
   addField("GauzeCount", TypeS32, Offset(GauzeCount, GameState));
   addField("FirstAidCount", TypeS32, Offset(FirstAidCount, GameState));
   addField("MustardGasCount", TypeS32, Offset(MustardGasCount, GameState));
   addField("WhiteChristmasCount", TypeS32, Offset(WhiteChristmasCount, GameState));
   addField("DynamiteCount", TypeS32, Offset(DynamiteCount, GameState));
   addField("DamageBuffCount", TypeS32, Offset(DamageBuffCount, GameState));
   addField("DamageDebuffCount", TypeS32, Offset(DamageDebuffCount, GameState));
   addField("DefenseBuffCount", TypeS32, Offset(DefenseBuffCount, GameState));
   addField("DefenseDebuffCount", TypeS32, Offset(DefenseDebuffCount, GameState));
   addField("InitiativeBuffCount", TypeS32, Offset(InitiativeBuffCount, GameState));
   addField("InitiativeDebuffCount", TypeS32, Offset(InitiativeDebuffCount, GameState));
   addField("OrangeThrowingAttackCount", TypeS32, Offset(OrangeThrowingAttackCount, GameState));
   addField("InvisibleBoxThrowingAttackCount", TypeS32, Offset(InvisibleBoxThrowingAttackCount, GameState));
   endGroup("CombatItemInventory");
   addGroup("CRaP", "");
   addField("VornName", TypeString, Offset(VornName, GameState));
   // Parts and colours are parallel arrays of 16 entries, and their common prefix "Crap_" gives
   // them bit 16, the same one updateCrap and setCrapColors raise by hand.
   addField("Crap_Parts", TypeS32, Offset(Crap_Parts, GameState), 16, nullptr);
   addField("Crap_ColorR", TypeColorHSV, Offset(Crap_ColorR, GameState), 16, nullptr);
   addField("Crap_ColorG", TypeColorHSV, Offset(Crap_ColorG, GameState), 16, nullptr);
   addField("Crap_ColorB", TypeColorHSV, Offset(Crap_ColorB, GameState), 16, nullptr);
   // How many leading entries of Crap_Parts the last updateCrap filled. Written by name, this
   // field raises no bit, because its name does not begin with "Crap_".
   addField("NumCrapParts", TypeS32, Offset(NumCrapParts, GameState));
   addField("isMale", TypeBool, Offset(isMale, GameState));
   // The table lets script use the names while the member holds the number: "female1" is stored as
   // 8.
   addField("bodyType", TypeEnum, Offset(bodyType, GameState), 1, &sBodyTypeTable);
   addField("bodyTypeString", TypeString, Offset(bodyTypeString, GameState));
   addField("CrapIDString", TypeString, Offset(CrapIDString, GameState));
   addField("ModifiedCrapIDString", TypeString, Offset(ModifiedCrapIDString, GameState));
   endGroup("CRaP");
   addGroup("Movies", "These are the movies the player has seen.");
   addField("movie_intro", TypeBool, Offset(movie_intro, GameState));
   addField("movie_houseDestroyed", TypeBool, Offset(movie_houseDestroyed, GameState));
   addField("movie_slumlord", TypeBool, Offset(movie_slumlord, GameState));
   addField("movie_apartment1", TypeBool, Offset(movie_apartment1, GameState));
   addField("movie_apartment2", TypeBool, Offset(movie_apartment2, GameState));
   addField("movie_apartment3", TypeBool, Offset(movie_apartment3, GameState));
   addField("movie_apartment4", TypeBool, Offset(movie_apartment4, GameState));
   addField("movie_slumlordDeath", TypeBool, Offset(movie_slumlordDeath, GameState));
   addField("movie_worshipingMimes", TypeBool, Offset(movie_worshipingMimes, GameState));
   addField("movie_engagementRings", TypeBool, Offset(movie_engagementRings, GameState));
   addField("movie_fortuneTeller", TypeBool, Offset(movie_fortuneTeller, GameState));
   addField("movie_asylumCapture", TypeBool, Offset(movie_asylumCapture, GameState));
   addField("movie_psych_meeting", TypeBool, Offset(movie_psych_meeting, GameState));
   addField("movie_headPsychiatristDeath", TypeBool, Offset(movie_headPsychiatristDeath, GameState));
   addField("movie_chaseCorvin", TypeBool, Offset(movie_chaseCorvin, GameState));
   addField("movie_corvinDeath", TypeBool, Offset(movie_corvinDeath, GameState));
   addField("movie_monkeyFightingIntro", TypeBool, Offset(movie_monkeyFightingIntro, GameState));
   addField("movie_skellanDeath", TypeBool, Offset(movie_skellanDeath, GameState));
   addField("movie_scientistDeath", TypeBool, Offset(movie_scientistDeath, GameState));
   addField("movie_worldsFair", TypeBool, Offset(movie_worldsFair, GameState));
   addField("movie_quellbyArrives", TypeBool, Offset(movie_quellbyArrives, GameState));
   addField("movie_epilogue", TypeBool, Offset(movie_epilogue, GameState));
   addField("movie_quazzle", TypeBool, Offset(movie_quazzle, GameState));
   endGroup("Movies");
   addGroup("Collectibles");
   addField("collect_GRKilled_Hood", TypeS32, Offset(collect_GRKilled_Hood, GameState));
   addField("collect_GRKilled_QuellbyHouse", TypeS32, Offset(collect_GRKilled_QuellbyHouse, GameState));
   addField("collect_GRKilled_Asylum", TypeS32, Offset(collect_GRKilled_Asylum, GameState));
   addField("collect_GRKilled_Wealthy", TypeS32, Offset(collect_GRKilled_Wealthy, GameState));
   addField("collect_GRKilled_Symposium", TypeS32, Offset(collect_GRKilled_Symposium, GameState));
   addField("collect_GRKilled_Fair", TypeS32, Offset(collect_GRKilled_Fair, GameState));
   addField("collect_ConceptArt1", TypeBool, Offset(collect_ConceptArt1, GameState));
   addField("collect_ConceptArt2", TypeBool, Offset(collect_ConceptArt2, GameState));
   addField("collect_ConceptArt3", TypeBool, Offset(collect_ConceptArt3, GameState));
   addField("collect_ConceptArt4", TypeBool, Offset(collect_ConceptArt4, GameState));
   addField("collect_BonusComic", TypeBool, Offset(collect_BonusComic, GameState));
   addField("collect_PelloPart", TypeBool, Offset(collect_PelloPart, GameState));
   endGroup("Collectibles");
   // The prefixes are mixed here: "adv_" names raise 64, "MKY_card1" raises 256, "collect_GRParts"
   // raises 32, and the remaining names raise nothing.
   addGroup("Adventure_Items");
   addField("Lube", TypeS32, Offset(Lube, GameState));
   addField("SteamingBolt", TypeS32, Offset(SteamingBolt, GameState));
   addField("WindupKey", TypeS32, Offset(WindupKey, GameState));
   addField("adv_hobomeat", TypeS32, Offset(adv_hobomeat, GameState));
   addField("SocialWorkerMeatStamped", TypeS32, Offset(SocialWorkerMeatStamped, GameState));
   addField("Gear", TypeS32, Offset(Gear, GameState));
   addField("PocketLint", TypeS32, Offset(PocketLint, GameState));
   addField("MKY_card1", TypeS32, Offset(MKY_card1, GameState));
   addField("BoardwalkTicket", TypeS32, Offset(BoardwalkTicket, GameState));
   addField("adv_goldenHair", TypeS32, Offset(adv_goldenHair, GameState));
   addField("GRPrototype", TypeS32, Offset(GRPrototype, GameState));
   addField("OnSwitch", TypeS32, Offset(OnSwitch, GameState));
   addField("adv_redTokens", TypeS32, Offset(adv_redTokens, GameState));
   addField("adv_greenTokens", TypeS32, Offset(adv_greenTokens, GameState));
   addField("adv_blueTokens", TypeS32, Offset(adv_blueTokens, GameState));
   addField("SinWheel", TypeS32, Offset(SinWheel, GameState));
   addField("InvisibleBriefcase", TypeS32, Offset(InvisibleBriefcase, GameState));
   addField("InvisibleStairs", TypeS32, Offset(InvisibleStairs, GameState));
   addField("InvisibleRope", TypeS32, Offset(InvisibleRope, GameState));
   addField("PelassaCollectible1", TypeS32, Offset(PelassaCollectible1, GameState));
   addField("PelassaCollectible2", TypeS32, Offset(PelassaCollectible2, GameState));
   addField("PelassaCollectible3", TypeS32, Offset(PelassaCollectible3, GameState));
   addField("PelassaFirstMissionHeard", TypeS32, Offset(PelassaFirstMissionHeard, GameState));
   addField("PelassaSecondMissionHeard", TypeS32, Offset(PelassaSecondMissionHeard, GameState));
   addField("PelassaThirdMissionHeard", TypeS32, Offset(PelassaThirdMissionHeard, GameState));
   addField("PelassaGRLightFound", TypeS32, Offset(PelassaGRLightFound, GameState));
   addField("MimePopeSoul", TypeS32, Offset(MimePopeSoul, GameState));
   addField("SoulExtractor", TypeS32, Offset(SoulExtractor, GameState));
   addField("VacuumTube", TypeS32, Offset(VacuumTube, GameState));
   addField("UltraUrine", TypeS32, Offset(UltraUrine, GameState));
   addField("collect_GRParts", TypeS32, Offset(collect_GRParts, GameState));
   endGroup("Adventure_Items");
   addGroup("KillStats");
   addField("stats_HobosKilled", TypeS32, Offset(stats_HobosKilled, GameState));
   addField("stats_GRsKilled", TypeS32, Offset(stats_GRsKilled, GameState));
   addField("stats_AnimateTrashKilled", TypeS32, Offset(stats_AnimateTrashKilled, GameState));
   addField("stats_ClownsKilled", TypeS32, Offset(stats_ClownsKilled, GameState));
   addField("stats_MimesKilled", TypeS32, Offset(stats_MimesKilled, GameState));
   addField("stats_BarbersKilled", TypeS32, Offset(stats_BarbersKilled, GameState));
   addField("stats_PatientsKilled", TypeS32, Offset(stats_PatientsKilled, GameState));
   addField("stats_OrderliesKilled", TypeS32, Offset(stats_OrderliesKilled, GameState));
   addField("stats_DapperMenKilled", TypeS32, Offset(stats_DapperMenKilled, GameState));
   addField("stats_WealthyMatronsKilled", TypeS32, Offset(stats_WealthyMatronsKilled, GameState));
   addField("stats_AnnoyingPeopleKilled", TypeS32, Offset(stats_AnnoyingPeopleKilled, GameState));
   addField("stats_GuardsKilled", TypeS32, Offset(stats_GuardsKilled, GameState));
   addField("stats_EvilArchitectsKilled", TypeS32, Offset(stats_EvilArchitectsKilled, GameState));
   endGroup("KillStats");
   addGroup("Enemy_NPC");
   // The named fields are views of single elements of the array registered at the end of the
   // group. Writing NPC_Orderly and writing element 3 of NPC_Enemy_By_Index change the same flag,
   // so the indices here must agree with the code that uses the array.
   addField("NPC_Orderly", TypeBool, Offset(NPC_Enemy_By_Index[3], GameState));
   addField("NPC_HeadPsychiatrist", TypeBool, Offset(NPC_Enemy_By_Index[5], GameState));
   addField("NPC_BrannocFurnace", TypeBool, Offset(NPC_Enemy_By_Index[13], GameState));
   addField("NPC_Gristler2", TypeBool, Offset(NPC_Enemy_By_Index[0], GameState));
   addField("NPC_Gristler3", TypeBool, Offset(NPC_Enemy_By_Index[14], GameState));
   addField("NPC_Guard", TypeBool, Offset(NPC_Enemy_By_Index[16], GameState));
   addField("NPC_AnnoyingMan", TypeBool, Offset(NPC_Enemy_By_Index[6], GameState));
   addField("NPC_AnnoyingWoman", TypeBool, Offset(NPC_Enemy_By_Index[7], GameState));
   addField("NPC_GRP_Feet", TypeBool, Offset(NPC_Enemy_By_Index[17], GameState));
   addField("NPC_GRP_Snell", TypeBool, Offset(NPC_Enemy_By_Index[18], GameState));
   addField("NPC_GRP_Head", TypeBool, Offset(NPC_Enemy_By_Index[19], GameState));
   addField("NPC_GristlerPrime", TypeBool, Offset(NPC_Enemy_By_Index[20], GameState));
   // Elements 1, 2, 4, 8 to 12 and 15 have no name of their own and are reached only through this
   // field. Either way the name begins with "NPC_", so bit 128 is raised.
   addField("NPC_Enemy_By_Index", TypeBool, Offset(NPC_Enemy_By_Index, GameState), 21, nullptr);
   endGroup("Enemy_NPC");
   addGroup("Adventure_NPC");
   addField("NPC_AsylumScientist", TypeBool, Offset(NPC_Adventure_By_Index[0], GameState));
   addField("NPC_AsylumReceptionist", TypeBool, Offset(NPC_Adventure_By_Index[1], GameState));
   addField("NPC_Vendor", TypeBool, Offset(NPC_Adventure_By_Index[2], GameState));
   addField("NPC_SymposiumReceptionist", TypeBool, Offset(NPC_Adventure_By_Index[3], GameState));
   addField("NPC_ManagerGarret", TypeBool, Offset(NPC_Adventure_By_Index[4], GameState));
   // The named elements jump from 4 to 6; element 5 is registered as NPC_DrVelkorNPC in the
   // support group.
   addField("NPC_ExMimeScientist", TypeBool, Offset(NPC_Adventure_By_Index[6], GameState));
   addField("NPC_CleanedUpHoboScientist", TypeBool, Offset(NPC_Adventure_By_Index[7], GameState));
   addField("NPC_DrSkellan", TypeBool, Offset(NPC_Adventure_By_Index[8], GameState));
   addField("NPC_GenericScientist1", TypeBool, Offset(NPC_Adventure_By_Index[9], GameState));
   addField("NPC_GenericScientist2", TypeBool, Offset(NPC_Adventure_By_Index[10], GameState));
   addField("NPC_GenericScientist3", TypeBool, Offset(NPC_Adventure_By_Index[11], GameState));
   addField("NPC_GenericScientist4", TypeBool, Offset(NPC_Adventure_By_Index[12], GameState));
   addField("NPC_Waiter", TypeBool, Offset(NPC_Adventure_By_Index[13], GameState));
   addField("NPC_GateAttendant", TypeBool, Offset(NPC_Adventure_By_Index[14], GameState));
   addField("NPC_Quinto", TypeBool, Offset(NPC_Adventure_By_Index[15], GameState));
   addField("NPC_Adventure_By_Index", TypeBool, Offset(NPC_Adventure_By_Index, GameState), 16, nullptr);
   endGroup("Adventure_NPC");
   addGroup("Support_NPC");
   addField("NPC_Quellby", TypeBool, Offset(NPC_Support_By_Index[0], GameState));
   addField("NPC_Pello", TypeBool, Offset(NPC_Support_By_Index[1], GameState));
   addField("NPC_DrVelkor", TypeBool, Offset(NPC_Support_By_Index[2], GameState));
   // This one lies in the adventure array although it is listed with the support characters, so it
   // is separate from NPC_DrVelkor, which is element 2 of the support array.
   addField("NPC_DrVelkorNPC", TypeBool, Offset(NPC_Adventure_By_Index[5], GameState));
   addField("NPC_MrFennick", TypeBool, Offset(NPC_Support_By_Index[3], GameState));
   addField("NPC_Support_By_Index", TypeBool, Offset(NPC_Support_By_Index, GameState), 4, nullptr);
   // Starts with a small letter and so misses the "Curr" prefix: a write marks the record dirty
   // without an update bit.
   addField("currentSupportNPC", TypeS32, Offset(currentSupportNPC, GameState));
   addField("NPC_Initiative_Percent", TypeF32, Offset(NPC_Initiative_Percent, GameState), 4, nullptr);
   endGroup("Support_NPC");
   addGroup("Monkey");
   addField("MKY_card1", TypeBool, Offset(MKY_card1Flag, GameState));
   addField("MKY_card2", TypeBool, Offset(MKY_card2, GameState));
   addField("MKY_card3", TypeBool, Offset(MKY_card3, GameState));
   addField("MKY_card4", TypeBool, Offset(MKY_card4, GameState));
   addField("MKY_card5", TypeBool, Offset(MKY_card5, GameState));
   addField("MKY_card6", TypeBool, Offset(MKY_card6, GameState));
   addField("MKY_License", TypeBool, Offset(MKY_License, GameState));
   endGroup("Monkey");
   addGroup("Dialog");
   // The one name in this group with a listed prefix, "DLG_", which raises bit 512. The flags,
   // counters and weapon fields that follow only mark the record dirty.
   addField("DLG_selectedChoices", TypeS32Vector, Offset(DLG_selectedChoices, GameState));
   addField("TalkedToTBrasco", TypeBool, Offset(TalkedToTBrasco, GameState));
   addField("TBrascoInParty", TypeBool, Offset(TBrascoInParty, GameState));
   addField("TalkedToAsylumReceptionist", TypeBool, Offset(TalkedToAsylumReceptionist, GameState));
   addField("DoneWithAsylumScientist", TypeBool, Offset(DoneWithAsylumScientist, GameState));
   addField("TalkedToAsylumScientist", TypeBool, Offset(TalkedToAsylumScientist, GameState));
   addField("TalkedToHoboScientist", TypeBool, Offset(TalkedToHoboScientist, GameState));
   addField("DoneWithHoboScientist", TypeBool, Offset(DoneWithHoboScientist, GameState));
   addField("TalkedToSymposiumAsylumScientist", TypeBool, Offset(TalkedToSymposiumAsylumScientist, GameState));
   addField("TalkedToSymposiumExMimeScientist", TypeBool, Offset(TalkedToSymposiumExMimeScientist, GameState));
   addField("TalkedToSymposiumHoboScientist", TypeBool, Offset(TalkedToSymposiumHoboScientist, GameState));
   addField("TalkedToSymposiumReceptionist", TypeBool, Offset(TalkedToSymposiumReceptionist, GameState));
   addField("CanGotoMonkeyFights", TypeBool, Offset(CanGotoMonkeyFights, GameState));
   addField("WonMonkeyFights", TypeBool, Offset(WonMonkeyFights, GameState));
   addField("DoneWithSymposiumReceptionist", TypeBool, Offset(DoneWithSymposiumReceptionist, GameState));
   addField("DoneWithVendor", TypeBool, Offset(DoneWithVendor, GameState));
   addField("TalkedToVendor", TypeBool, Offset(TalkedToVendor, GameState));
   addField("AskedVendorRobots", TypeBool, Offset(AskedVendorRobots, GameState));
   addField("AskedVendorWeapons", TypeBool, Offset(AskedVendorWeapons, GameState));
   addField("AskedVendorCandy", TypeBool, Offset(AskedVendorCandy, GameState));
   addField("AskedVendorMonkeys", TypeBool, Offset(AskedVendorMonkeys, GameState));
   addField("DoneWithSocialWorker", TypeBool, Offset(DoneWithSocialWorker, GameState));
   addField("TalkedToSocialWorker", TypeBool, Offset(TalkedToSocialWorker, GameState));
   addField("LearnedAboutEngineBuilding", TypeBool, Offset(LearnedAboutEngineBuilding, GameState));
   addField("TalkedToSupportMime", TypeBool, Offset(TalkedToSupportMime, GameState));
   addField("AskedAboutPelassa", TypeBool, Offset(AskedAboutPelassa, GameState));
   addField("LookedAtCrystalBall", TypeBool, Offset(LookedAtCrystalBall, GameState));
   addField("TalkedToSanitationWorker", TypeBool, Offset(TalkedToSanitationWorker, GameState));
   addField("DoneWithSanitationWorker", TypeBool, Offset(DoneWithSanitationWorker, GameState));
   addField("AskedSlumlordApartment", TypeBool, Offset(AskedSlumlordApartment, GameState));
   addField("AskedSlumlordRobots", TypeBool, Offset(AskedSlumlordRobots, GameState));
   addField("AskedSlumlordSack", TypeBool, Offset(AskedSlumlordSack, GameState));
   addField("DoneWithExMimeScientist", TypeBool, Offset(DoneWithExMimeScientist, GameState));
   addField("TalkedToExMimeScientist", TypeBool, Offset(TalkedToExMimeScientist, GameState));
   addField("SkellanSpeech", TypeBool, Offset(SkellanSpeech, GameState));
   addField("TalkedToCorvin", TypeBool, Offset(TalkedToCorvin, GameState));
   addField("TalkedToAsylumDoctor", TypeBool, Offset(TalkedToAsylumDoctor, GameState));
   addField("TalkedToVelkor", TypeBool, Offset(TalkedToVelkor, GameState));
   addField("TalkedToQuellby", TypeBool, Offset(TalkedToQuellby, GameState));
   addField("GaveQuellbyStraightJackets", TypeBool, Offset(GaveQuellbyStraightJackets, GameState));
   addField("FirstItem", TypeS32, Offset(FirstItem, GameState));
   addField("PlayerUpgrade", TypeS32, Offset(PlayerUpgrade, GameState));
   addField("PlayerCurrentWeapon", TypeS32, Offset(PlayerCurrentWeapon, GameState));
   // Three bonuses under one name, picked by index from script; the other two fighters' arrays
   // have the same layout.
   addField("PlayerWeaponBonus", TypeS32, Offset(PlayerWeaponBonus, GameState), 3, nullptr);
   addField("PraneUpgrade", TypeS32, Offset(PraneUpgrade, GameState));
   addField("PraneCurrentWeapon", TypeS32, Offset(PraneCurrentWeapon, GameState));
   addField("PraneWeaponBonus", TypeS32, Offset(PraneWeaponBonus, GameState), 3, nullptr);
   addField("OskelUpgrade", TypeS32, Offset(OskelUpgrade, GameState));
   addField("OskelCurrentWeapon", TypeS32, Offset(OskelCurrentWeapon, GameState));
   addField("OskelWeaponBonus", TypeS32, Offset(OskelWeaponBonus, GameState), 3, nullptr);
   addField("ShoppingList", TypeBool, Offset(ShoppingList, GameState));
   addField("PlayedAsylumIntro", TypeBool, Offset(PlayedAsylumIntro, GameState));
   addField("SupportGR", TypeBool, Offset(SupportGR, GameState));
   addField("AskedQuellbyAboutRoom", TypeBool, Offset(AskedQuellbyAboutRoom, GameState));
   addField("PlayDappermanConversation", TypeBool, Offset(PlayDappermanConversation, GameState));
   addField("PlayCorvinConversati", TypeBool, Offset(PlayCorvinConversati, GameState));
   addField("PlayFirstFloor", TypeBool, Offset(PlayFirstFloor, GameState));
   addField("PlaySecondFloor", TypeBool, Offset(PlaySecondFloor, GameState));
   addField("PlayThirdFloor", TypeBool, Offset(PlayThirdFloor, GameState));
   addField("PlayQuintosDoor", TypeBool, Offset(PlayQuintosDoor, GameState));
   addField("LookedAtEvilCalendar", TypeBool, Offset(LookedAtEvilCalendar, GameState));
   addField("LookedAtHornedSkull", TypeBool, Offset(LookedAtHornedSkull, GameState));
   addField("LookedAtEvilComb", TypeBool, Offset(LookedAtEvilComb, GameState));
   addField("PlayPraneIntro", TypeBool, Offset(PlayPraneIntro, GameState));
   addField("PlayHarrowbyConversation", TypeBool, Offset(PlayHarrowbyConversation, GameState));
   addField("PlayNarratorAtStart", TypeBool, Offset(PlayNarratorAtStart, GameState));
   addField("PlayBoothConversation1", TypeBool, Offset(PlayBoothConversation1, GameState));
   addField("PlayBoothConversation2", TypeBool, Offset(PlayBoothConversation2, GameState));
   addField("PlayFairSnell1", TypeBool, Offset(PlayFairSnell1, GameState));
   addField("PlayFairSnell2", TypeBool, Offset(PlayFairSnell2, GameState));
   addField("PlayFairQuinto", TypeBool, Offset(PlayFairQuinto, GameState));
   addField("SnellDent01", TypeBool, Offset(SnellDent01, GameState));
   addField("SnellDent02", TypeBool, Offset(SnellDent02, GameState));
   addField("SnellDent03", TypeBool, Offset(SnellDent03, GameState));
   addField("SnellDent04", TypeBool, Offset(SnellDent04, GameState));
   addField("FairBossFightSnell2Setup", TypeBool, Offset(FairBossFightSnell2Setup, GameState));
   addField("FairBossFightSnell3Setup", TypeBool, Offset(FairBossFightSnell3Setup, GameState));
   addField("PlayQuellbyExit", TypeBool, Offset(PlayQuellbyExit, GameState));
   addField("ShownApartmentHint", TypeBool, Offset(ShownApartmentHint, GameState));
   addField("PlaySlumlordConversation", TypeBool, Offset(PlaySlumlordConversation, GameState));
   addField("hasSeenApartmentBuilding", TypeBool, Offset(hasSeenApartmentBuilding, GameState));
   addField("seenRoom1", TypeS32, Offset(seenRoom1, GameState));
   addField("seenRoom2", TypeS32, Offset(seenRoom2, GameState));
   addField("seenRoom3", TypeS32, Offset(seenRoom3, GameState));
   addField("PlayQuintoConversation", TypeBool, Offset(PlayQuintoConversation, GameState));
   addField("PlayVelkorConversation", TypeBool, Offset(PlayVelkorConversation, GameState));
   addField("PlayOskelTrashTalk", TypeBool, Offset(PlayOskelTrashTalk, GameState));
   endGroup("Dialog");
   addGroup("Tutorial");
   addField("Tutorial_Level_Up", TypeBool, Offset(Tutorial_Level_Up, GameState));
   addField("Tutorial_Map_Tutorial_Triggered", TypeBool, Offset(Tutorial_Map_Tutorial_Triggered, GameState));
   addField("Tutorial_First_GR_Triggered", TypeBool, Offset(Tutorial_First_GR_Triggered, GameState));
   addField("Tutorial_T_Brasco_Triggered", TypeBool, Offset(Tutorial_T_Brasco_Triggered, GameState));
   addField("Tutorial_T_Brasco_Camera_Triggered", TypeBool, Offset(Tutorial_T_Brasco_Camera_Triggered, GameState));
   addField("Tutorial_Second_GR_Triggered", TypeBool, Offset(Tutorial_Second_GR_Triggered, GameState));
   addField("Tutorial_Cell_Transition_Triggered", TypeBool, Offset(Tutorial_Cell_Transition_Triggered, GameState));
   addField("Tutorial_Fruit_Tree_Triggered", TypeBool, Offset(Tutorial_Fruit_Tree_Triggered, GameState));
   addField("Tutorial_Chasing_GNT_Triggered", TypeBool, Offset(Tutorial_Chasing_GNT_Triggered, GameState));
   addField("Tutorial_See_Party_Triggered", TypeBool, Offset(Tutorial_See_Party_Triggered, GameState));
   endGroup("Tutorial");
   addGroup("Version", "This is the version info.");
   // The set callback refuses writes, so script can read the version but cannot change it through
   // the field.
   addProtectedField("Version", TypeS32, Offset(Version, GameState), &defaultProtectedNOSetFn,
                     &defaultProtectedGetFn, "");
   endGroup("Version");

   // Gives script names for the difficulty constants. The values are copied once, when the fields
   // are registered, so assigning to one of these variables in script does not affect the
   // constants in C++.
   Con::setIntVariable("$gDifficultyAny", DifficultyAny);
   Con::setIntVariable("$gDifficultyEasy", DifficultyEasy);
   Con::setIntVariable("$gDifficultyNormal", DifficultyNormal);
   Con::setIntVariable("$gDifficultyHard", DifficultyHard);
   Con::setIntVariable("$gDifficultyInsane", DifficultyInsane);
}

void GameState::consoleInit()
{
   CombatHooks::Table hooks;
   // The table holds a plain function, not a pointer to a record, so it stays valid when one game
   // state is removed and another is added.
   hooks.currentDifficulty = difficultyNow;
   CombatHooks::registerHooks(hooks);
}

bool GameState::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Only the server copy becomes instance. The client copy is meant to be found by name instead.
   if (isGhost())
   {
      // The name is taken only while it is free. Where server and client run in one process and
      // the server's record already has it, the copy stays unnamed and lookups by that name keep
      // finding the server's record.
      if (!Sim::findObject("KXAGameState"))
         assignName("KXAGameState");
   }
   else
      instance = this;
   return true;
}

void GameState::onRemove()
{
   // Withdrawn before the parent takes the object down, so that nothing reached from there finds a
   // half-removed record; difficultyNow answers 0 from here on. Removing a client copy leaves the
   // pointer alone.
   if (!isGhost())
      instance = nullptr;
   Parent::onRemove();
}

void GameState::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   // A client copy's fields are not the record to be saved or sent, so it becomes neither dirty
   // nor due for an update.
   if (isGhost())
      return;
   // Set for every field, listed prefix or not: a write to GameDifficulty makes the record dirty
   // although maskBitOf gives 0 for it.
   dirty = true;
   if (U32 bit = maskBitOf(slotName))
      setMaskBits(bit);
}

void GameState::onDynamicModified(const char* slotName)
{
   Parent::onDynamicModified(slotName);
   // Dynamic fields, such as the won states of encounters, raise no update bit. A value stored
   // straight into the field dictionary does not come through here and leaves the record as it
   // was.
   if (!isGhost())
      dirty = true;
}

void GameState::setCrapColors(U32 index, const CrapColor& colorR, const CrapColor& colorG,
                              const CrapColor& colorB)
{
   // The index is used as it comes, so the caller must keep it below the 16 entries of each array.
   Crap_ColorR[index] = colorR;
   Crap_ColorG[index] = colorG;
   Crap_ColorB[index] = colorB;
   // Direct assignments do not run onStaticModified, so the bit that the "Crap_" prefix stands for
   // is raised here, once for all three colours.
   setMaskBits(16);
}

void GameState::updateCrap(const char* text)
{
   // A token runs from its first character (a blank included) to the next
   // blank; a blank just before the end closes the list.
   char buffer[256];
   // A null text is read as an empty one, which gives a count of 0. Text too long for the buffer
   // is cut, and the terminator is written separately so that the scan below always ends.
   strCopyN(buffer, text ? text : "", sizeof(buffer) - 1);
   buffer[sizeof(buffer) - 1] = 0;
   S32 count = 0;
   const char* token = buffer;
   // "3 12 7" fills entries 0 to 2 and gives a count of 3. Numbers beyond CrapPartCount are
   // ignored, which keeps the writes inside the array.
   while (*token && count < S32(CrapPartCount))
   {
      Crap_Parts[count++] = readCrapNumber(token);
      // The search starts one past the token's first character, so a leading blank does not end
      // the token: " 5 6" gives 5 and 6, because strtol skips the blank.
      const char* blank = std::strchr(token + 1, ' ');
      // Without this test "4 " would go on to an empty token behind the blank; as it is, the list
      // ends with one number.
      if (!blank || !blank[1])
         break;
      token = blank + 1;
   }
   // Entries at and beyond the count keep their earlier values, so readers should go by
   // NumCrapParts and not by the contents.
   NumCrapParts = count;
   setMaskBits(16);
}

// Converts part numbers in place and leaves no mark that it has run. A second call would rotate
// and raise them again, so it must run once per record.
void GameState::translateEp1ToEp2()
{
   // Has to come before the changes by index below, which mean the new positions: entry 7 now
   // holds the old 6, entry 8 the old 7.
   rotateEp1Entries(Crap_Parts);
   GameState* registered = instance;
   if (registered)
   {
      // The colours are rotated on the registered record, in the same way as the parts, so that
      // entry k of each array still belongs to the same part.
      rotateEp1Entries(registered->Crap_ColorR);
      rotateEp1Entries(registered->Crap_ColorG);
      rotateEp1Entries(registered->Crap_ColorB);
   }
   // True for the bodies "female1" and "female2". With no registered record the body type is
   // unknown and the other branch is used.
   if (registered && (registered->bodyType == 8 || registered->bodyType == 16))
   {
      // Entry 0 closes the gap left by 3: 3 becomes 7, 4 becomes 3, 5 becomes 4, and 0 to 2 stay.
      // The 3 is tested first, so its new value 7 is not lowered in turn.
      if (Crap_Parts[0] == 3)
         Crap_Parts[0] = 7;
      else if (Crap_Parts[0] > 3)
         Crap_Parts[0] -= 1;
      // 1 moves to 6 and 2 takes its place. The else matters: with two separate tests in the
      // reverse order, a 2 would become 1 and then 6.
      if (Crap_Parts[2] == 1)
         Crap_Parts[2] = 6;
      else if (Crap_Parts[2] == 2)
         Crap_Parts[2] = 1;
      // An old entry 6 of 4 arrives here as 4 and becomes 5; for the other body types the same 4
      // becomes 6.
      raisePart(Crap_Parts[7], 1);
   }
   else
      raisePart(Crap_Parts[7], 2);
   // Applies to every body type: an old entry 7 of 2 ends as 5 in entry 8.
   raisePart(Crap_Parts[8], 3);
   // Runs after the raises, so a negative number is judged by its final value: -5 in entry 8 rises
   // to -2 and becomes 0, while -1 rises to 2 and stays.
   for (S32& part : Crap_Parts)
      if (part < 0)
         part = 0;
}

void GameState::unlockMap()
{
   // Opens all six areas of the "Missions" group; the "Entered_" flags are separate and stay as
   // they are.
   Miss_Hood = Miss_QuellbyHouse = Miss_Asylum = Miss_Wealthy = Miss_Symposium = Miss_Fair = true;
}

ConsoleMethod(GameState, setDirty, void, 3, 3, "(flag)")
{
   // Sets the flag directly and in either direction, so script can clear what the change hooks
   // have set. The next write by name on the server copy sets it again.
   object->dirty = strToBool(argv[2]);
}

ConsoleMethod(GameState, isDirty, bool, 2, 2, "()") { return object->dirty; }

// The result stays in the record; nothing is returned to script. The call acts on the object it is
// made on for the parts, but on the registered record for the colours and the body type.
ConsoleMethod(GameState, TranslateEp1ToEp2, void, 2, 2, "()") { object->translateEp1ToEp2(); }

// Takes the whole list as one argument, so script has to pass the blank-separated numbers as a
// single text.
ConsoleMethod(GameState, updateCrap, void, 3, 3, "(parts)") { object->updateCrap(argv[2]); }

ConsoleMethod(GameState, unlockMap, void, 2, 2, "()") { object->unlockMap(); }
