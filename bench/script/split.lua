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
