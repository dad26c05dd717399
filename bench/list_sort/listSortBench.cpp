// Text-list sorting against GNU sort on the same keys.
//
// 100,000 rows of a GuiTextListCtrl:
//
//   text     sort(0): random words of 3 to 10 letters in mixed case, compared
//            ignoring case; against `sort -f` of the same words.
//   numbers  sortNumerical(0): random integers below 1,000,000 (exact as
//            floats); against `sort -n`.
//
// Times are CPU time (on a shared machine wall time also counts the waits
// for a core): the list's are its thread's in the sort calls alone (the rows
// are filled again before each round); sort's are its process's (its
// shell's children's) for its run over the keys less its run over an
// empty file, so that starting the process and opening the files do not
// count, on one thread (--parallel=1) as the list sorts.  Ties come in no
// fixed order on either side, so the check compares
// the order of the distinct keys (folded to one case for the text sort).
// Three rounds each, keeping the best.  The target: the list no slower than
// sort.
//
//    build/bench/bench/bench_list_sort
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "gui/containers/guiTextListCtrl.h"

#include "../benchBest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr S32 RowCount = 100000;
constexpr S32 Rounds = 3;

/// CPU seconds of the finished child processes (user and system).
double childCpuSeconds()
{
   rusage usage;
   getrusage(RUSAGE_CHILDREN, &usage);
   return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}


std::string folded(std::string text)
{
   for (char& c : text)
      c = char(std::toupper(static_cast<unsigned char>(c)));
   return text;
}

/// The keys with runs of equal keys (after `key`) made one.
template <class Key>
std::vector<std::string> distinct(const std::vector<std::string>& keys, Key key)
{
   std::vector<std::string> out;
   for (const std::string& k : keys)
      if (out.empty() || key(out.back()) != key(k))
         out.push_back(k);
   for (std::string& k : out)
      k = key(k);
   return out;
}

struct Result
{
   double list = 1e9, gnu = 1e9;
   double gnuEmpty = 0;  ///< sort over an empty file, taken out of `gnu`
   bool sameOrder = false;
};

template <class Key>
Result measure(const std::vector<std::string>& keys, bool numerical, const char* sortOption,
               Key key)
{
   Result result;
   char folder[] = "/tmp/listSortBenchXXXXXX";
   if (!::mkdtemp(folder))
      return result;
   const std::string input = std::string(folder) + "/keys", output = std::string(folder) + "/sorted";
   {
      std::ofstream out(input);
      for (const std::string& k : keys)
         out << k << '\n';
   }

   std::vector<std::string> listOrder;
   for (S32 round = 0; round < Rounds; ++round)
   {
      GuiTextListCtrl list;
      for (S32 i = 0; i < RowCount; ++i)
         list.addEntry(i, keys[size_t(i)].c_str());
      const double start = threadCpuSeconds();
      if (numerical)
         list.sortNumerical(0);
      else
         list.sort(0);
      result.list = std::min(result.list, threadCpuSeconds() - start);
      listOrder.clear();
      for (U32 i = 0; i < list.getRowCount(); ++i)
         listOrder.push_back(list.getEntry(i).text);
   }

   const std::string empty = std::string(folder) + "/empty";
   std::ofstream(empty).close();
   auto command = [&](const std::string& from) {
      return std::string("LC_ALL=C sort --parallel=1 ") + sortOption + " '" + from + "' > '" +
             output + "'";
   };
   double emptyBest = 1e9;
   for (S32 round = 0; round < Rounds; ++round)
   {
      double start = childCpuSeconds();
      if (std::system(command(empty).c_str()) != 0)
         return result;
      emptyBest = std::min(emptyBest, childCpuSeconds() - start);
      start = childCpuSeconds();
      if (std::system(command(input).c_str()) != 0)
         return result;
      result.gnu = std::min(result.gnu, childCpuSeconds() - start);
   }
   result.gnu -= emptyBest;
   result.gnuEmpty = emptyBest;
   std::remove(empty.c_str());
   std::vector<std::string> gnuOrder;
   {
      std::ifstream in(output);
      for (std::string line; std::getline(in, line);)
         gnuOrder.push_back(line);
   }
   result.sameOrder = distinct(listOrder, key) == distinct(gnuOrder, key);
   std::remove(input.c_str());
   std::remove(output.c_str());
   ::rmdir(folder);
   return result;
}

void report(const char* name, const Result& r)
{
   std::printf("%-8s list %7.2f ms   sort %7.2f ms (less %.2f ms over an empty file)   ratio %.2f   "
               "order of distinct keys %s\n",
               name, r.list * 1000, r.gnu * 1000, r.gnuEmpty * 1000, r.list / r.gnu,
               r.sameOrder ? "same" : "DIFFERS");
}

} // namespace

int main()
{
   StringTable::create();
   std::mt19937 random(11);
   std::uniform_int_distribution<int> length(3, 10), letter(0, 51), number(0, 999999);

   std::vector<std::string> words, numbers;
   for (S32 i = 0; i < RowCount; ++i)
   {
      std::string word;
      for (int n = length(random); n > 0; --n)
      {
         const int l = letter(random);
         word += char(l < 26 ? 'a' + l : 'A' + l - 26);
      }
      words.push_back(word);
      numbers.push_back(std::to_string(number(random)));
   }

   std::printf("%d rows, best of %d rounds\n", RowCount, Rounds);
   const Result text = measure(words, false, "-f", [](const std::string& k) { return folded(k); });
   report("text", text);
   const Result numeric = measure(numbers, true, "-n", [](const std::string& k) {
      return std::to_string(std::atol(k.c_str()));
   });
   report("numbers", numeric);
   return text.sameOrder && numeric.sameOrder ? 0 : 1;
}
