local function longest(limit)
   local best = 0
   local start = 0
   for n = 1, limit - 1 do
      local x = n
      local steps = 0
      while x ~= 1 do
         if x % 2 == 0 then
            x = x // 2
         else
            x = 3 * x + 1
         end
         steps = steps + 1
      end
      if steps > best then
         best = steps
         start = n
      end
   end
   return start .. " " .. best
end
local result
for round = 0, 199 do
   result = longest(1000)
end
print(result)
