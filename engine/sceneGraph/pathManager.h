#pragma once
// The server's manager of timed marker paths, made by game initialisation and
// freed at shutdown.

class PathManager
{
public:
   static void create();
   static void destroy();
};
