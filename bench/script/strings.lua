-- The script's getWordCount and getWord: words end at each blank.
local function getWordCount(text)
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

local function getWord(text, index)
   local at = 1
   for _ = 1, index do
      at = string.find(text, " ", at, true) + 1
   end
   local blank = string.find(text, " ", at, true)
   return string.sub(text, at, blank and blank - 1 or -1)
end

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
