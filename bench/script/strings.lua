-- The script's getWordCount and getWord (words end at each blank), as locals.
local words = dofile((arg[0]:match("^(.*/)") or "") .. "words.lua")
local getWordCount, getWord = words.getWordCount, words.getWord

local function run()
   local words = "alpha beta gamma delta epsilon zeta eta theta"
   local total = 0
   for i = 0, 199999 do
      local word = getWord(words, i % getWordCount(words))
      local upper = string.upper(word)
      if string.find(upper, "TA", 1, true) then
         total = total + #string.sub(word, 2, 4)
      elseif word == "alpha" then
         total = total + 2
      end
      if word == "alpha" then
         total = total + 1
      elseif word == "gamma" or word == "delta" then
         total = total + 2
      else
         total = total + 3
      end
   end
   return total
end
print(run())
