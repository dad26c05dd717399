-- The anchor of bench_initiative: N calls of a C function (rawget on a
-- table of flags, the lookup a flag test makes) through pcall.  Prints the
-- best of five runs in processor seconds.
local calls = tonumber(arg[1]) or 100000
local flags = { SawTheDock = 1 }
local names = { "SawTheDock", "WonTheDuel", "SawTheDock" }
local best
for _ = 1, 5 do
   local start = os.clock()
   for i = 1, calls do
      local ok, value = pcall(rawget, flags, names[i % 3 + 1])
   end
   local elapsed = os.clock() - start
   if not best or elapsed < best then
      best = elapsed
   end
end
print(string.format("%.9f", best))
