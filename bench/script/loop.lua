-- The same loop as the script's: test, add, increment.
local function loop()
   local sum = 0
   local i = 0
   while i < 10000000 do
      sum = sum + i
      i = i + 1
   end
   return sum
end
local result
for round = 0, 2 do
   result = loop()
end
print(result)
