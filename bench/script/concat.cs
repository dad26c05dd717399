function build()
{
   %text = "";
   for (%i = 0; %i < 20000; %i++)
      %text = %text @ %i @ ",";
   return strlen(%text);
}
echo(build());
