// The character's script interface: every method refuses a call with one
// argument too few or too many (the console prints its two lines and the
// method does nothing), and the results come back in their kinds.

datablock PlayerData(ManData)
{
   shapeFile = "shapes/man.dts";
   boundingBox = "1 0.5 2";
};
new Player(Man) { dataBlock = ManData; position = "0 0 0"; };

// Each method with its least and greatest argument counts; the counts hold
// the method's name and the object, and a greatest count of 0 takes any number.
$counts =
   "setAsPC 2 2 isPC 2 2 getClientObject 2 2 onCelltransition 2 2 stop 2 2 setMoveDestination 3 5 " @
   "getMoveDestination 2 2 setDestination 3 4 persistentStopOnContact 2 2 enableGravityOnPlayer 3 3 " @
   "clearPhysics 2 2 setDestinationYaw 3 3 setDestinationFacing 3 3 getFacing 2 2 getBasisVector 3 3 " @
   "faceTarget 3 3 returnToReturnMarker 2 2 gotoRandomPedDestination 3 3 dumpOdeBodyPosition 2 2 " @
   "dumpOdeGeomPosition 2 2 setSpeed 3 3 getETA 2 2 testForPartyProximity 2 2 " @
   "setContactNotification 2 2 setFallResetPosition 3 3 setTransform 3 3 ignoreMovement 3 3 " @
   "isPlayerMovementLocked 2 2 isActuallyIdle 2 2 getState 2 2 refreshAnimation 2 2 " @
   "setActionThread 3 5 setClientActionThread 3 6 setActionThreadFromEditor 3 3 getActionCount 2 2 " @
   "getActionName 3 3 setIdleState 2 2 setAttackState 2 2 setPowerupState 2 2 " @
   "setIdleAnimationIndex 3 3 setCombatAnimationIndex 3 3 getCombatAnimationIndex 2 2 " @
   "setAttackAnimationIndex 3 3 setBlockAnimationIndex 3 3 setRunAnimationIndex 3 3 " @
   "setSpecialAttackState 3 3 setTeamUpAttackState 3 3 setVictoryState 2 2 setAnticipationState 2 2 " @
   "setBlockState 2 2 setThrowState 2 2 setRecoverState 2 2 setHitState 2 2 setDeathState 2 3 " @
   "setTalkState 2 2 setChangeableAnimState 3 5 getChangeableAnimIndex 2 2 wakeUp 2 2 " @
   "StopGenericParticleEffect 3 3 StartTriggerSpew 2 2 setCurrentMountPropName 3 3 " @
   "setAltCurrentMountPropName 3 3 setPersistentPropName 3 3 throwItem 4 5 setWeapon 3 3 " @
   "unmountWeapon 3 3 setWeaponByUpgradeNumber 3 3 getWeaponPowerRating 2 2 setLockdownNode 3 3 " @
   "markContextIconsEnabled 3 3 setIsSummon 3 3 killedEnemyWithPerfectSpecialAttack 2 2 inParty 2 2 " @
   "isEnemy 2 2 setCurrentAttack 3 3 getOpponent 2 2 setOpponent 3 3 getAttackByIndex 3 3 " @
   "setEncounter 3 3 getEncounter 2 2 getDistractionCount 2 2 setDistractionCount 3 3 " @
   "decrementDistractionCount 2 2 setReturnMarker 3 3 getReturnMarker 2 2 getNextAttackID 2 2 " @
   "pickNextAttack 3 3 getCurrentWeaponDamageBonus 2 2 setFavouredTarget 3 3 getAITargetSelection 3 3 " @
   "setBlockingStateOff 2 2 setBlockingStatePartial 2 2 setBlockingStateOn 2 2 setCannotAttack 2 3 " @
   "getCannotAttack 0 0 setIsBlockedFromAttack 3 3 onEndCombat 2 2 isStunned 2 2 " @
   "incrementHitCounter 2 2 resetHitCounter 2 2 getHitCounterMultiplier 2 2 getHitCounter 2 2 " @
   "loadHitCounter 3 3 fillAttackInitiative 2 2 fillCriticalInitiative 2 2 doCameraShake 3 3 " @
   "doBasicHitEffect 4 4 doGoryHitEffect 3 3 doBloodGeyser 2 2 doGibs 2 2 doBloodSprayAt 5 5 " @
   "doGenericSprayEmitter 4 6 doDirectionalGenericSprayEmitter 5 6 doGenericSprayEmitterNoOrient 4 5 " @
   "stopGenericSprayEmitter 3 3 setSprayEmissionWhenHidden 4 4 dropDecalUnderPlayer 3 3 showZZZs 2 2 " @
   "setStunned 3 3 getNeckJointPosition 2 2 getJointPositionByName 3 3 activeateParticleForce 3 3 " @
   "PlayHypnoEffect 4 4 setSpeechBubble 3 3 clearSpeechBubble 2 2 requestSpeak 5 5 clearSpeak 2 2 " @
   "setHasSomethingToSay 3 3 markAsSelected 4 4 showSelectibleHighlight 3 3 randomCrap 2 2 " @
   "setCrap 4 4 setNextCrapItemType 3 4 dumpCrap 2 2 " @
   "getCrapItems 2 2 getCurrentCrapItemType 3 3 getCurrentCrapMouth 2 2 getCurrentCrapNose 2 2 " @
   "getCurrentCrapEyes 2 2 getCurrentCrapEyebrows 2 2 getItemColorIRGB 4 4 getItemTypeColorHue 5 5 " @
   "getItemTypeColorIRGB 5 6 SyncCrapWithGameState 2 2 doAttackMove 6 7 doPositionedAttackMove 6 6 " @
   "getBasicAttackPosition 4 5 " @
   "finishMeleeAttack 3 3 resetCombatMovement 2 2 setAsComrade 2 2 enableAIFollowMode 2 2 " @
   "disableAIFollowMode 2 2 setLeaderNavigation 2 2 setFollowerNavigation 2 2 setOskel 3 3 " @
   "setPrane 3 3 isOskel 2 2 isPrane 2 2 getPlayerCapsuleFullHeight 2 2";

// A call of %method on Man with %argc counted arguments (name and object
// included), every argument 0.
function callWith(%method, %argc)
{
   %args = "";
   for (%i = 2; %i < %argc; %i++)
      %args = %args @ (%i > 2 ? ", " : "") @ "0";
   return eval("return Man." @ %method @ "(" @ %args @ ");");
}

%methods = 0;
for (%w = 0; %w < getWordCount($counts); %w += 3)
{
   %method = getWord($counts, %w);
   %least = getWord($counts, %w + 1);
   %most = getWord($counts, %w + 2);
   %methods++;
   if (%least > 2)
      callWith(%method, %least - 1);
   if (%most > 0)
      callWith(%method, %most + 1);
}
echo(%methods @ " methods called with counts out of range");

// Globals: the thumbstick reset takes no argument; the toggles take any.
Player_resetLeftThumbstickInputs(1);
toggleCombatProximityRendering(1, 2);
toggleCombatProximityRendering();

// Refused calls change nothing.
Man.setOskel(true);
Man.setOskel();
echo("isOskel after a refused setOskel: " @ Man.isOskel());
Man.setCannotAttack(true);
echo("getCannotAttack with extra arguments: " @ Man.getCannotAttack(1, 2, 3));

// Result kinds: bool, int, float, text and none.
Man.loadHitCounter(5);
echo("bool " @ Man.isPrane() @ " " @ Man.isOskel() @ " " @ Man.isPC());
echo("int " @ Man.getHitCounter() @ " " @ Man.getDistractionCount() @ " " @ Man.getActionCount());
echo("float " @ Man.getHitCounterMultiplier() @ " " @ Man.getWeaponPowerRating() @ " " @
     Man.getPlayerCapsuleFullHeight());
echo("text [" @ Man.getFacing() @ "] [" @ Man.getBasisVector(1) @ "] [" @ Man.getClientObject() @ "]");
echo("none [" @ Man.stop() @ "] [" @ Man.setSpeed(2) @ "]");
Man.delete();
