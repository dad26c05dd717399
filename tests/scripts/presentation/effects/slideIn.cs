// A slide-in panel of 200 x 100 at home (500, 300) in a 1280 x 800 parent,
// frames of 125 ms.  Within a frame timed events run before the controls
// advance, so `at(T, ...)` (scheduled a frame later) shows the state after
// T ms of frames.
function at(%ms, %text) { schedule(%ms + 125, 0, eval, %text); }
function show(%label) { echo(%label @ ": " @ Slide.position @ " visible " @ Slide.visible); }

new GuiControl(Screen) { extent = "1280 800";
   new GuiSlideInCtrl(Slide) { position = "500 300"; extent = "200 100"; };
};
function Slide::onDoneSlide(%this, %in) { show("onDoneSlide " @ %in); }
function Slide::onCallbackPositionReached(%this, %in) { show("onCallbackPositionReached " @ %in); }

echo("direction words:");
%words = "Top TopRight topright LEFT sideways BottomLeft manual";
for (%i = 0; %i < getWordCount(%words); %i++)
{
   Slide.setSlideFrom(getWord(%words, %i));
   echo("  " @ getWord(%words, %i) @ " -> " @ Slide.slideInFrom);
}

Slide.setSlideFrom("right");
Slide.slideIn(500);
show("slideIn 500 from the right");
Slide.slideIn(500);
Slide.setSlideFrom("left");
at(250, "show(\"after 250 ms\");");
at(500, "show(\"after 500 ms\"); echo(\"slid in: \" @ Slide.isSlidIn()); Slide.slideOut(500);");
at(1000, "show(\"out after 500 ms\"); Slide.slideOut(100); echo(\"slideOut while out: nothing\");");

// slideIn(0) ends during the call; so does a negative time.
at(1125, "Slide.slideIn(0); show(\"after slideIn(0)\"); Slide.slideOut(-5); show(\"after slideOut(-5)\");");

// A callback at half way, before onDoneSlide when both fall in one frame.
at(1250, "Slide.setCallbackPosition(0.5); Slide.slideIn(100);");
at(1375, "Slide.slideOut(0); Slide.setCallbackPosition(0.5); Slide.slideIn(1000);");
at(1875, "show(\"half way\"); Slide.changeSlideTime(2000); show(\"stretched to 2000\");");
at(2375, "show(\"a quarter on\"); Slide.pause();");
at(2875, "show(\"paused 500 ms\"); Slide.unpause();");
at(3125, "show(\"before the end\"); Slide.abortSlide(); show(\"aborted\"); Slide.abortSlide(); echo(\"abort with nothing running: no callback\");");

// The top-left corner, the home following moves while idle, and a slide
// shortened to no time.
at(3250, "Slide.slideOut(0); Slide.position = \"100 50\"; Slide.setSlideFrom(\"TopLeft\"); Slide.slideIn(1000); show(\"TopLeft start\"); Slide.changeSlideTime(0);");
at(3375, "show(\"after changeSlideTime(0)\"); echo(\"slid in: \" @ Slide.isSlidIn());");
