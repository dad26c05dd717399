-- Shared by the Lua twins of the word programs (dofile beside them).
local words = {}

-- The script's getWordCount and getWord: words end at each blank.
function words.getWordCount(text)
   local count = 1
   local at = 1
   while true do
      local blank = string.find(text, " ", at, true)
      if not blank then
         return count
      end
      count = count + 1
      at = blank + 1
   end
end

function words.getWord(text, index)
   local at = 1
   for _ = 1, index do
      at = string.find(text, " ", at, true) + 1
   end
   local blank = string.find(text, " ", at, true)
   return string.sub(text, at, blank and blank - 1 or -1)
end

return words
