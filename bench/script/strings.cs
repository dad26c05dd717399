// The string functions a game script calls on names and keys: words picked
// from a list, case, search, cutting, length, comparison and switch$.
function run()
{
   %words = "alpha beta gamma delta epsilon zeta eta theta";
   %total = 0;
   for (%i = 0; %i < 200000; %i++)
   {
      %word = getWord(%words, %i % getWordCount(%words));
      %upper = strupr(%word);
      if (strstr(%upper, "TA") >= 0)
         %total += strlen(getSubStr(%word, 1, 3));
      else if (%word $= "alpha")
         %total += 2;
      switch$ (%word)
      {
      case "alpha":
         %total += 1;
      case "gamma" or "delta":
         %total += 2;
      default:
         %total += 3;
      }
   }
   return %total;
}
echo(run());
