#pragma once
// Per-object shape instances.  Their shared statics are made at start-up and
// freed at shutdown; until shapes exist there are none.

class TSShapeInstance
{
public:
   static void initStatics();
   static void destroyStatics();
};
