sub f(%a, %b)
  if %a <= %b then return %a else return %b end
end
for %i = 0, %i < 3, %i++ do echo(f(%i, 2)) end rem done
