// Shared by the window tests that read rendered pixels back: check compares
// one pixel of a PNG that testRenderScene wrote with the colour wanted, each
// channel within 3.
function near(%pixel, %want)
{
   for (%i = 0; %i < 3; %i++)
      if (mAbs(getWord(%pixel, %i) - getWord(%want, %i)) > 3)
         return false;
   return true;
}

function check(%what, %file, %x, %y, %want)
{
   %pixel = testImagePixel(%file, %x, %y);
   if (near(%pixel, %want))
      echo(%what @ ": near " @ %want);
   else
      echo(%what @ ": " @ %pixel @ ", not near " @ %want);
}
