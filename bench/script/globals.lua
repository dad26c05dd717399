-- Lua's globals are the fields of its global table, looked up by name.
local function run()
   sum = 0
   count = 0
   for i = 0, 299999 do
      sum = sum + i % 7
      count = count + 1
   end
   return sum .. " " .. count
end
local result
for round = 0, 14 do
   result = run()
end
print(result)
