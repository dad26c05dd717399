-- Lua drops its tables to the collector where the script deletes its objects.
local function run()
   local total = 0
   for i = 0, 299999 do
      local item = { kind = "potion", count = i % 5 }
      item.count = item.count + 1
      total = total + item.count
      item = nil
   end
   return total
end
print(run())
