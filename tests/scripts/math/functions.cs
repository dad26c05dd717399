// The script math functions as scripts call them: scalars, solvers, vectors,
// transforms, boxes and the random generator.
echo("mFloatLength: ", mFloatLength(3.14159, 2), " ", mFloatLength(1.5, 12), " ", mFloatLength(1.5, -1));
echo("mFloor/mCeil: ", mFloor(-1.5), " ", mCeil(-1.5), " ", mFloor(2.5), " ", mCeil(2.5));
echo("mAbs/mSqrt/mPow/mLog: ", mAbs(-2.5), " ", mSqrt(2), " ", mPow(2, 0.5), " ", mLog(1));
echo("trig: ", mSin(0), " ", mCos(0), " ", mTan(0), " ", mAsin(1), " ", mAcos(1), " ", mAtan(1, -1));
echo("angles: ", mRadToDeg(3.14159265), " ", mDegToRad(180));
echo("out of domain: ", mSqrt(-1), " ", mLog(0));
echo("quadratic: ", mSolveQuadratic(1, -3, 2));
echo("cubic: ", mSolveCubic(1, -6, 11, -6));
echo("quartic: ", mSolveQuartic(1, -10, 35, -50, 24));
echo("no roots: ", mSolveQuadratic(1, 0, 1));

echo("VectorAdd: ", VectorAdd("1 2 3", "4 5 6"), " / ", VectorAdd("1", ""));
echo("VectorSub: ", VectorSub("1 2 3", "4 5 6"));
echo("VectorScale: ", VectorScale("1 2 3", -2));
echo("VectorNormalize: ", VectorNormalize("0 0 0"), " / ", VectorNormalize("3 0 4"));
echo("VectorDot: ", VectorDot("1 2 3", "4 5 6"));
echo("VectorCross: ", VectorCross("1 0 0", "0 1 0"));
echo("VectorDist/VectorLen: ", VectorDist("1 1 1", "4 5 1"), " ", VectorLen("3 4"));
echo("VectorOrthoBasis: ", VectorOrthoBasis("0 0 1 0"));

echo("MatrixCreate: ", MatrixCreate("1 2 3", "0 0 1 180"));
echo("MatrixCreateFromEuler: ", MatrixCreateFromEuler("0 0 0"));
echo("MatrixMulPoint: ", MatrixMulPoint("1 2 3 0 0 1 0", "1 1 1"));
echo("MatrixMulVector: ", MatrixMulVector("1 2 3 0 0 1 0", "1 1 1"));
echo("MatrixMultiply: ", MatrixMultiply("1 0 0 0 0 1 0", "0 2 0 0 0 1 0"));
echo("getBoxCenter: ", getBoxCenter("0 0 0 2 4 6"));

// The same seed gives the same draws; the seed read back continues them.
setRandomSeed(1234);
%a = mRandom() SPC getRandom(1, 5) SPC getRandom(5, 1) SPC mRandom(1, 5) SPC getRandom(10);
setRandomSeed(1234);
%b = mRandom() SPC getRandom(1, 5) SPC getRandom(5, 1) SPC mRandom(1, 5) SPC getRandom(10);
echo("repeatable: ", %a $= %b, " ", %a);
%seed = getRandomSeed();
%next = mRandom();
setRandomSeed(%seed);
echo("continues: ", mRandom() $= %next);
%inRange = true;
for (%i = 0; %i < 100; %i++)
{
   %r = getRandom(5, 1);
   %u = getRandom();
   if (%r < 1 || %r > 5 || mFloor(%r) != %r || %u < 0 || %u >= 1)
      %inRange = false;
}
echo("in range: ", %inRange);
echo("full range: ", mRandom(-1) >= 0);

echo("wrong counts: ", mFloor(), "|", VectorAdd("1 2 3"), "|");
