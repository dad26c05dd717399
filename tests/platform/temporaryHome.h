#pragma once
// HOME in a fresh temporary folder for as long as a TemporaryHome lives, with
// the game's folders recomputed, so that what a test writes to the user
// folder lands there; the old HOME, the folders and nothing of the
// temporary folder are left afterwards.

#include "platform/platformFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class TemporaryHome
{
public:
   TemporaryHome()
   {
      char pattern[] = "/tmp/homeXXXXXX";
      if (::mkdtemp(pattern))
         mPath = pattern;
      const char* old = std::getenv("HOME");
      mHadHome = old != nullptr;
      if (old)
         mOldHome = old;
      ::setenv("HOME", mPath.c_str(), 1);
      resetDirectories();
   }
   ~TemporaryHome()
   {
      if (mHadHome)
         ::setenv("HOME", mOldHome.c_str(), 1);
      else
         ::unsetenv("HOME");
      resetDirectories();
      if (!mPath.empty())
         std::filesystem::remove_all(mPath);
   }
   TemporaryHome(const TemporaryHome&) = delete;
   TemporaryHome& operator=(const TemporaryHome&) = delete;

   /// Empty when no folder could be made.
   const std::string& path() const { return mPath; }

private:
   std::string mPath;
   std::string mOldHome;
   bool mHadHome = false;
};
