local Counter = {}
Counter.__index = Counter

function Counter:add(amount)
   self.total = self.total + amount
end

local function run()
   local counter = setmetatable({ total = 0 }, Counter)
   for round = 0, 29 do
      counter.total = 0
      for i = 0, 299999 do
         counter:add(2)
      end
   end
   print(counter.total)
end
run()
