#pragma once
// The tagged-string table: texts sent once and then referred to by tag.

class NetStringTable
{
public:
   static void create();
   static void destroy();
};
