#pragma once
// GameState: the one story-progress record of a game.  Its field names and
// types are the vocabulary of saved games: scripts save and restore a game
// by reading and writing these fields by name, so their order (listing,
// inspection and writing order) is fixed.
//
// Scripts create it at the start or load of a game; the last server object
// added is the registered one (GameState::instance), cleared again when any
// server GameState is removed.  It is ghosted to every client but sends no
// field data: the server copy counts, a ghost keeps its construction values
// and only takes the name "KXAGameState" when no object has it.
//
// A change by name on the server raises the dirty flag (scripts clear it)
// and an update-mask bit chosen by the field name's prefix.
//
// The named NPC flags are entries of the NPC_*_By_Index arrays themselves
// (their fields point into the arrays), so either name changes both.
// MKY_card1 is declared twice, a count and then a flag; lookups by name
// find the first, the count.

#include "game/combatHooks.h"
#include "game/crapHandler.h"
#include "core/stringTable.h"
#include "math/mPoint.h"
#include "sim/netObject.h"

class GameState : public NetObject
{
   typedef NetObject Parent;

public:
   enum Difficulty : S32
   {
      DifficultyAny = 0,
      DifficultyEasy = 1,
      DifficultyNormal = 2,
      DifficultyHard = 3,
      DifficultyInsane = 4,
   };

   static constexpr U32 CrapPartCount = 16;
   static constexpr S32 NumEnemyTypes = 21;
   static constexpr S32 NumNPCTypes = 16;

   GameState();

   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* slotName) override;
   void onDynamicModified(const char* slotName) override;

   /// Entry index (0 to 15) of the three colour arrays; sets mask bit 16.
   void setCrapColors(U32 index, const CrapColor& colorR, const CrapColor& colorG,
                      const CrapColor& colorB);
   /// Reads at most 16 blank-separated numbers of the text into Crap_Parts.
   void updateCrap(const char* text);
   /// Reorders a first-episode creator record into the second episode's order.
   void translateEp1ToEp2();
   void unlockMap();

   bool dirty = false;

   /// The registered server game state, or null.
   static GameState* instance;

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(GameState);

   // Missions
   bool Miss_Hood = true;
   bool Miss_QuellbyHouse = true;
   bool Miss_Asylum = false;
   bool Miss_Wealthy = false;
   bool Miss_Symposium = false;
   bool Miss_Fair = false;
   // LevelEntryHistory
   bool Entered_Hood = false;
   bool Entered_QuellbyHouse = false;
   bool Entered_Asylum = false;
   bool Entered_Wealthy = false;
   bool Entered_Symposium = false;
   bool Entered_Fair = false;
   // Location
   StringTableEntry CurrentMission = StringTable->insert("");
   Point3F Pos_Vorn = Point3F(0.0f, 0.0f, 0.0f);
   Point3F Pos_Oskel = Point3F(0.0f, 1.0f, 0.0f);
   Point3F Pos_Prane = Point3F(0.0f, 2.0f, 0.0f);
   // PlayerStats
   S32 GameDifficulty = DifficultyEasy;
   S32 XP_Vorn = 0;
   S32 XP_Oskel = 0;
   S32 XP_Prane = 0;
   bool OskelInParty = false;
   bool PraneInParty = false;
   S32 VornCombatRatingBonus = 0;
   S32 OskelCombatRatingBonus = 0;
   S32 PraneCombatRatingBonus = 0;
   S32 VornHPMaxBonus = 0;
   S32 OskelHPMaxBonus = 0;
   S32 PraneHPMaxBonus = 0;
   S32 VornHitCounter = 0;
   S32 OskelHitCounter = 0;
   S32 PraneHitCounter = 0;
   // CombatStuff
   StringTableEntry VornCombatEffect = StringTable->insert("");
   StringTableEntry OskelCombatEffect = StringTable->insert("");
   StringTableEntry PraneCombatEffect = StringTable->insert("");
   // CombatItemInventory
   S32 BandageCount = 0;
   S32 GauzeCount = 0;
   S32 FirstAidCount = 0;
   S32 MustardGasCount = 0;
   S32 WhiteChristmasCount = 0;
   S32 DynamiteCount = 0;
   S32 DamageBuffCount = 0;
   S32 DamageDebuffCount = 0;
   S32 DefenseBuffCount = 0;
   S32 DefenseDebuffCount = 0;
   S32 InitiativeBuffCount = 0;
   S32 InitiativeDebuffCount = 0;
   S32 OrangeThrowingAttackCount = 0;
   S32 InvisibleBoxThrowingAttackCount = 0;
   // CRaP
   StringTableEntry VornName = StringTable->insert("Vorn");
   S32 Crap_Parts[16] = {};
   CrapColor Crap_ColorR[16];
   CrapColor Crap_ColorG[16];
   CrapColor Crap_ColorB[16];
   S32 NumCrapParts = 0;
   bool isMale = true;
   S32 bodyType = 1;
   StringTableEntry bodyTypeString = StringTable->insert("maleSkinny");
   StringTableEntry CrapIDString = StringTable->insert("");
   StringTableEntry ModifiedCrapIDString = StringTable->insert("");
   // Movies
   bool movie_intro = false;
   bool movie_houseDestroyed = false;
   bool movie_slumlord = false;
   bool movie_apartment1 = false;
   bool movie_apartment2 = false;
   bool movie_apartment3 = false;
   bool movie_apartment4 = false;
   bool movie_slumlordDeath = false;
   bool movie_worshipingMimes = false;
   bool movie_engagementRings = false;
   bool movie_fortuneTeller = false;
   bool movie_asylumCapture = false;
   bool movie_psych_meeting = false;
   bool movie_headPsychiatristDeath = false;
   bool movie_chaseCorvin = false;
   bool movie_corvinDeath = false;
   bool movie_monkeyFightingIntro = false;
   bool movie_skellanDeath = false;
   bool movie_scientistDeath = false;
   bool movie_worldsFair = false;
   bool movie_quellbyArrives = false;
   bool movie_epilogue = false;
   bool movie_quazzle = false;
   // Collectibles
   S32 collect_GRKilled_Hood = 0;
   S32 collect_GRKilled_QuellbyHouse = 0;
   S32 collect_GRKilled_Asylum = 0;
   S32 collect_GRKilled_Wealthy = 0;
   S32 collect_GRKilled_Symposium = 0;
   S32 collect_GRKilled_Fair = 0;
   bool collect_ConceptArt1 = false;
   bool collect_ConceptArt2 = false;
   bool collect_ConceptArt3 = false;
   bool collect_ConceptArt4 = false;
   bool collect_BonusComic = false;
   bool collect_PelloPart = false;
   // Adventure_Items
   S32 Lube = 0;
   S32 SteamingBolt = 0;
   S32 WindupKey = 0;
   S32 adv_hobomeat = 0;
   S32 SocialWorkerMeatStamped = 0;
   S32 Gear = 0;
   S32 PocketLint = 0;
   S32 MKY_card1 = 0;
   S32 BoardwalkTicket = 0;
   S32 adv_goldenHair = 0;
   S32 GRPrototype = 0;
   S32 OnSwitch = 0;
   S32 adv_redTokens = 0;
   S32 adv_greenTokens = 0;
   S32 adv_blueTokens = 0;
   S32 SinWheel = 0;
   S32 InvisibleBriefcase = 0;
   S32 InvisibleStairs = 0;
   S32 InvisibleRope = 0;
   S32 PelassaCollectible1 = 0;
   S32 PelassaCollectible2 = 0;
   S32 PelassaCollectible3 = 0;
   S32 PelassaFirstMissionHeard = 0;
   S32 PelassaSecondMissionHeard = 0;
   S32 PelassaThirdMissionHeard = 0;
   S32 PelassaGRLightFound = 0;
   S32 MimePopeSoul = 0;
   S32 SoulExtractor = 0;
   S32 VacuumTube = 0;
   S32 UltraUrine = 0;
   S32 collect_GRParts = 0;
   // KillStats
   S32 stats_HobosKilled = 0;
   S32 stats_GRsKilled = 0;
   S32 stats_AnimateTrashKilled = 0;
   S32 stats_ClownsKilled = 0;
   S32 stats_MimesKilled = 0;
   S32 stats_BarbersKilled = 0;
   S32 stats_PatientsKilled = 0;
   S32 stats_OrderliesKilled = 0;
   S32 stats_DapperMenKilled = 0;
   S32 stats_WealthyMatronsKilled = 0;
   S32 stats_AnnoyingPeopleKilled = 0;
   S32 stats_GuardsKilled = 0;
   S32 stats_EvilArchitectsKilled = 0;
   // Enemy_NPC
   bool NPC_Enemy_By_Index[21] = {};
   // Adventure_NPC
   bool NPC_Adventure_By_Index[16] = {};
   // Support_NPC
   bool NPC_Support_By_Index[4] = {};
   S32 currentSupportNPC = 0;
   F32 NPC_Initiative_Percent[4] = {1.0f, 1.0f, 1.0f, 1.0f};
   // Monkey
   bool MKY_card1Flag = false;
   bool MKY_card2 = false;
   bool MKY_card3 = false;
   bool MKY_card4 = false;
   bool MKY_card5 = false;
   bool MKY_card6 = false;
   bool MKY_License = false;
   // Dialog
   Vector<S32> DLG_selectedChoices;
   bool TalkedToTBrasco = false;
   bool TBrascoInParty = false;
   bool TalkedToAsylumReceptionist = false;
   bool DoneWithAsylumScientist = false;
   bool TalkedToAsylumScientist = false;
   bool TalkedToHoboScientist = false;
   bool DoneWithHoboScientist = false;
   bool TalkedToSymposiumAsylumScientist = false;
   bool TalkedToSymposiumExMimeScientist = false;
   bool TalkedToSymposiumHoboScientist = false;
   bool TalkedToSymposiumReceptionist = false;
   bool CanGotoMonkeyFights = false;
   bool WonMonkeyFights = false;
   bool DoneWithSymposiumReceptionist = false;
   bool DoneWithVendor = false;
   bool TalkedToVendor = false;
   bool AskedVendorRobots = false;
   bool AskedVendorWeapons = false;
   bool AskedVendorCandy = false;
   bool AskedVendorMonkeys = false;
   bool DoneWithSocialWorker = false;
   bool TalkedToSocialWorker = false;
   bool LearnedAboutEngineBuilding = false;
   bool TalkedToSupportMime = false;
   bool AskedAboutPelassa = false;
   bool LookedAtCrystalBall = false;
   bool TalkedToSanitationWorker = false;
   bool DoneWithSanitationWorker = false;
   bool AskedSlumlordApartment = false;
   bool AskedSlumlordRobots = false;
   bool AskedSlumlordSack = false;
   bool DoneWithExMimeScientist = false;
   bool TalkedToExMimeScientist = false;
   bool SkellanSpeech = false;
   bool TalkedToCorvin = false;
   bool TalkedToAsylumDoctor = false;
   bool TalkedToVelkor = false;
   bool TalkedToQuellby = false;
   bool GaveQuellbyStraightJackets = false;
   S32 FirstItem = 0;
   S32 PlayerUpgrade = 0;
   S32 PlayerCurrentWeapon = 0;
   S32 PlayerWeaponBonus[3] = {};
   S32 PraneUpgrade = 1;
   S32 PraneCurrentWeapon = 1;
   S32 PraneWeaponBonus[3] = {};
   S32 OskelUpgrade = 1;
   S32 OskelCurrentWeapon = 1;
   S32 OskelWeaponBonus[3] = {};
   bool ShoppingList = false;
   bool PlayedAsylumIntro = false;
   bool SupportGR = false;
   bool AskedQuellbyAboutRoom = false;
   bool PlayDappermanConversation = false;
   bool PlayCorvinConversati = false;
   bool PlayFirstFloor = false;
   bool PlaySecondFloor = false;
   bool PlayThirdFloor = false;
   bool PlayQuintosDoor = false;
   bool LookedAtEvilCalendar = false;
   bool LookedAtHornedSkull = false;
   bool LookedAtEvilComb = false;
   bool PlayPraneIntro = false;
   bool PlayHarrowbyConversation = false;
   bool PlayNarratorAtStart = false;
   bool PlayBoothConversation1 = false;
   bool PlayBoothConversation2 = false;
   bool PlayFairSnell1 = false;
   bool PlayFairSnell2 = false;
   bool PlayFairQuinto = false;
   bool SnellDent01 = false;
   bool SnellDent02 = false;
   bool SnellDent03 = false;
   bool SnellDent04 = false;
   bool FairBossFightSnell2Setup = false;
   bool FairBossFightSnell3Setup = false;
   bool PlayQuellbyExit = false;
   bool ShownApartmentHint = false;
   bool PlaySlumlordConversation = false;
   bool hasSeenApartmentBuilding = false;
   S32 seenRoom1 = 0;
   S32 seenRoom2 = 0;
   S32 seenRoom3 = 0;
   bool PlayQuintoConversation = false;
   bool PlayVelkorConversation = false;
   bool PlayOskelTrashTalk = false;
   // Tutorial
   bool Tutorial_Level_Up = false;
   bool Tutorial_Map_Tutorial_Triggered = false;
   bool Tutorial_First_GR_Triggered = false;
   bool Tutorial_T_Brasco_Triggered = false;
   bool Tutorial_T_Brasco_Camera_Triggered = false;
   bool Tutorial_Second_GR_Triggered = false;
   bool Tutorial_Cell_Transition_Triggered = false;
   bool Tutorial_Fruit_Tree_Triggered = false;
   bool Tutorial_Chasing_GNT_Triggered = false;
   bool Tutorial_See_Party_Triggered = false;
   // Version
   S32 Version = 10;
};
