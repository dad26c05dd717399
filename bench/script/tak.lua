local function tak(x, y, z)
   if y < x then
      return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
   end
   return z
end
local result
for round = 0, 3 do
   result = tak(22, 16, 8)
end
print(result)
