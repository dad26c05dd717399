// mksoundproj DESCRIPTION OUT
//
// Writes a sound project file (the format of engine/audio/fmodProject.h) from
// a text description, one declaration a line; '#' starts a comment:
//
//   project NAME                      the project's name (once, first)
//   category PATH                     a category under "master", e.g. ingame/dialog_pause
//   group PATH                        a group, e.g. permanent/Global
//   event PATH CATEGORY ID DURATION [MAX]
//                                     an event: its group path and name
//                                     (test/beep), its category ("master" or
//                                     a path), its system id, its length in
//                                     milliseconds or "loop", and at most how
//                                     many instances of it play at once (1)
//
// Parent categories and groups are made as their paths need them.
// Exit status: 0 when written, 1 on a bad description or an unwritable
// file, 2 on bad usage.
#include "audio/fmodProject.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using FMOD::ProjectDesc;

namespace {

std::vector<std::string> splitPath(const std::string& path)
{
   std::vector<std::string> parts;
   std::size_t start = 0;
   for (;;)
   {
      std::size_t slash = path.find('/', start);
      parts.push_back(path.substr(start, slash - start));
      if (slash == std::string::npos)
         return parts;
      start = slash + 1;
   }
}

/// The index of the node at the path, made with its parents when missing.
U32 makeNode(std::vector<ProjectDesc::Node>& nodes, const std::vector<std::string>& parts,
             std::size_t count)
{
   U32 parent = ProjectDesc::NoIndex;
   for (std::size_t i = 0; i < count; ++i)
   {
      U32 found = ProjectDesc::NoIndex;
      for (U32 n = 0; n < nodes.size(); ++n)
         if (nodes[n].parent == parent && nodes[n].name == parts[i])
            found = n;
      if (found == ProjectDesc::NoIndex)
      {
         nodes.push_back({parts[i], parent});
         found = U32(nodes.size() - 1);
      }
      parent = found;
   }
   return parent;
}

bool parseNumber(const std::string& text, U32& out)
{
   if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
      return false;
   errno = 0;
   unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
   if (errno || value > 0xFFFFFFFEul)
      return false;
   out = U32(value);
   return true;
}

/// Reads one declaration into the project; gives the reason when it is bad.
std::string parseLine(const std::string& line, ProjectDesc& project)
{
   std::istringstream in(line);
   std::string keyword;
   in >> keyword;
   std::vector<std::string> words;
   for (std::string word; in >> word;)
      words.push_back(word);

   if (keyword == "project")
   {
      if (words.size() != 1)
         return "project takes one name";
      if (!project.name.empty())
         return "project named twice";
      project.name = words[0];
      return "";
   }
   if (project.name.empty())
      return "the project must be named first";
   if (keyword == "category" || keyword == "group")
   {
      if (words.size() != 1)
         return keyword + " takes one path";
      std::vector<std::string> parts = splitPath(words[0]);
      makeNode(keyword == "category" ? project.categories : project.groups, parts, parts.size());
      return "";
   }
   if (keyword == "event")
   {
      if (words.size() != 4 && words.size() != 5)
         return "event takes a path, a category, an id, a duration and maybe a maximum";
      std::vector<std::string> parts = splitPath(words[0]);
      if (parts.size() < 2)
         return "an event needs a group path before its name";
      ProjectDesc::EventDesc event;
      event.name = parts.back();
      event.group = makeNode(project.groups, parts, parts.size() - 1);
      if (words[1] != "master")
      {
         std::vector<std::string> category = splitPath(words[1]);
         event.category = makeNode(project.categories, category, category.size());
      }
      if (!parseNumber(words[2], event.systemId))
         return "bad system id " + words[2];
      if (words[3] == "loop")
         event.duration = ProjectDesc::Looping;
      else if (!parseNumber(words[3], event.duration))
         return "bad duration " + words[3];
      if (words.size() == 5 && !parseNumber(words[4], event.maxInstances))
         return "bad instance count " + words[4];
      project.events.push_back(event);
      return "";
   }
   return "unknown declaration " + keyword;
}

} // namespace

int main(int argc, char** argv)
{
   if (argc != 3)
   {
      std::fprintf(stderr, "usage: mksoundproj DESCRIPTION OUT\n");
      return 2;
   }
   std::ifstream description(argv[1]);
   if (!description)
   {
      std::fprintf(stderr, "mksoundproj: cannot read %s\n", argv[1]);
      return 1;
   }

   ProjectDesc project;
   std::string line;
   for (int number = 1; std::getline(description, line); ++number)
   {
      std::size_t hash = line.find('#');
      if (hash != std::string::npos)
         line.erase(hash);
      if (line.find_first_not_of(" \t\r") == std::string::npos)
         continue;
      std::string error = parseLine(line, project);
      if (!error.empty())
      {
         std::fprintf(stderr, "mksoundproj: %s:%d: %s\n", argv[1], number, error.c_str());
         return 1;
      }
   }

   std::vector<U8> bytes;
   FMOD::encodeProject(project, bytes);
   ProjectDesc check;
   std::string error;
   if (!FMOD::readProject(bytes.data(), U32(bytes.size()), check, error))
   {
      std::fprintf(stderr, "mksoundproj: %s: %s\n", argv[1], error.c_str());
      return 1;
   }
   std::ofstream out(argv[2], std::ios::binary);
   out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
   if (!out.flush())
   {
      std::fprintf(stderr, "mksoundproj: cannot write %s\n", argv[2]);
      return 1;
   }
   return 0;
}
