// Shared by the camera tests (exec'd; it has no .out of its own).

// The client's ghost of a server object on the local pair.
function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

// The view direction (column 1 of the transform), three decimals.
function forward(%obj)
{
   %t = %obj.getTransform();
   %v = MatrixMulVector(MatrixCreate("0 0 0", getWords(%t, 3, 5) SPC mRadToDeg(getWord(%t, 6))), "0 1 0");
   return mFloatLength(getWord(%v, 0), 3) SPC mFloatLength(getWord(%v, 1), 3) SPC
          mFloatLength(getWord(%v, 2), 3);
}
