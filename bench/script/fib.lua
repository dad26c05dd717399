local function fib(n)
   if n < 2 then
      return n
   end
   return fib(n - 1) + fib(n - 2)
end
local result
for round = 0, 2 do
   result = fib(30)
end
print(result)
