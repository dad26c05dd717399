local function build()
   local text = ""
   for i = 0, 19999 do
      text = text .. i .. ","
   end
   return #text
end
local result
for round = 0, 4 do
   result = build()
end
print(result)
