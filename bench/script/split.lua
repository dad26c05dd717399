-- The script's getWordCount and getWord (words end at each blank), as locals.
local words = dofile((arg[0]:match("^(.*/)") or "") .. "words.lua")
local getWordCount, getWord = words.getWordCount, words.getWord

local function run()
   local total = 0
   for round = 0, 3999 do
      local text = tostring(round % 7)
      for i = 1, 11 do
         text = text .. " " .. i * 3
      end
      local count = getWordCount(text)
      for i = 0, count - 1 do
         total = total + tonumber(getWord(text, i))
      end
   end
   return total
end
local result
for repeat_ = 0, 7 do
   result = run()
end
print(result)
