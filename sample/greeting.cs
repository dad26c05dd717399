// Run by main.cs before anything else.

function greet()
{
   echo("Hello from the sample game.");
}
