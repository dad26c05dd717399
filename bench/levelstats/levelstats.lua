-- The same 750 records as levelstats.cs in nested tables, and the same
-- depth-first scan for the first record of the name whose difficulty is 0
-- or the current one, 20,000 times.
local root = {}
local difficulties = {2, 3, 0}
for family = 0, 4 do
  local group = {}
  root[#root + 1] = group
  for type = 0, 4 do
    local name = "fighter" .. (family * 5 + type)
    for d = 1, 3 do
      for level = 1, 10 do
        group[#group + 1] = {name = name, difficulty = difficulties[d], level = level,
                             hitPoints = level * 10 + d - 1}
      end
    end
  end
end

local function find(set, name, difficulty)
  for i = 1, #set do
    local member = set[i]
    if member.name == nil then
      local found = find(member, name, difficulty)
      if found then return found end
    elseif member.name == name and (member.difficulty == 0 or member.difficulty == difficulty) then
      return member
    end
  end
  return nil
end

local found
for i = 1, 20000 do
  found = find(root, "fighter24", 3)
end
print(found.name .. " " .. found.difficulty .. " " .. found.level .. " " .. found.hitPoints)
