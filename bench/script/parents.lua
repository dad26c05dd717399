local Base = {}
Base.__index = Base

function Base:value(x)
   return self.scale * x
end

local Child = setmetatable({}, Base)
Child.__index = Child

function Child:value(x)
   return Base.value(self, x) + 1
end

function Child:step(x)
   return self:value(x) % 7
end

local function run()
   local child = setmetatable({ scale = 3 }, Child)
   local sum = 0
   for i = 0, 299999 do
      sum = sum + child:step(i % 100)
   end
   return sum
end
local result
for round = 0, 3 do
   result = run()
end
print(result)
