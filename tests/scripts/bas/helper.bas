rem Loaded by exec.cs.
sub basHelper(%x)
   return %x * 21
end
echo("helper ran")
