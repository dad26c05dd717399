local function build()
   local text = ""
   for i = 0, 19999 do
      text = text .. i .. ","
   end
   return #text
end
print(build())
