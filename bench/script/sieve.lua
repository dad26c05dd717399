local prime = {}

local function sieve(limit)
   local composite = {}
   for i = 2, limit do
      composite[i] = false
   end
   local count = 0
   for i = 2, limit do
      if not composite[i] then
         prime[count] = i
         count = count + 1
         for j = i * i, limit, i do
            composite[j] = true
         end
      end
   end
   return count
end
local count
for round = 0, 199 do
   count = sieve(10000)
end
print(count .. " " .. prime[count - 1])
