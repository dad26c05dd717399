#pragma once
// A fixture that gives every test its own HOME and main folder: a fresh
// temporary tree with "home" and "main" inside, the working directory in
// "main" (so it is the main folder), and both folders recomputed.

#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

/// The tree itself, for fixtures that derive from another test class: call
/// enterTestFolders in SetUp and leaveTestFolders in TearDown.
class TestFolderTree
{
protected:
   std::string root;
   std::string home;
   std::string mainDir;
   std::string userDir;

   void enterTestFolders()
   {
      if (!StringTable)
         StringTable::create();
      char pattern[] = "/tmp/platformTestXXXXXX";
      ASSERT_NE(::mkdtemp(pattern), nullptr);
      root = std::filesystem::canonical(pattern).string();
      home = root + "/home";
      mainDir = root + "/main";
      userDir = home + "/Library/Preferences/TernwickGames/MudgraveEp2";
      std::filesystem::create_directories(home);
      std::filesystem::create_directories(mainDir);
      mOldCwd = std::filesystem::current_path();
      std::filesystem::current_path(mainDir);
      const char* oldHome = std::getenv("HOME");
      mHadHome = oldHome != nullptr;
      if (oldHome)
         mOldHome = oldHome;
      ::setenv("HOME", home.c_str(), 1);
      setNoUserDirectory(false);
      resetDirectories();
   }

   void leaveTestFolders()
   {
      if (root.empty())
         return;
      std::filesystem::current_path(mOldCwd);
      if (mHadHome)
         ::setenv("HOME", mOldHome.c_str(), 1);
      else
         ::unsetenv("HOME");
      setNoUserDirectory(false);
      resetDirectories();
      std::filesystem::remove_all(root);
      root.clear();
   }

   static void writeText(const std::string& path, const std::string& text)
   {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << text;
   }

   static std::string readText(const std::string& path)
   {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
   }

private:
   std::filesystem::path mOldCwd;
   std::string mOldHome;
   bool mHadHome = false;
};

class PlatformFolders : public ::testing::Test, protected TestFolderTree
{
protected:
   void SetUp() override { enterTestFolders(); }
   void TearDown() override { leaveTestFolders(); }
};
