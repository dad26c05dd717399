function build()
{
   %text = "";
   for (%i = 0; %i < 20000; %i++)
      %text = %text @ %i @ ",";
   return strlen(%text);
}
for (%round = 0; %round < 5; %round++)
   %result = build();
echo(%result);
