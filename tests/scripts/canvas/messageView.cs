// The message vector view with a fixed-advance face (8 units a character,
// a width of n characters measures 8 n + 1): links and the runs they cut,
// wrapping, heights, link clicks, re-wrapping on a parent resize,
// following the end of a scroll control, and the messages of misuse.
// Layouts print as testMessageViewLayout gives them: the physical lines'
// byte ranges, the links (pattern:start-end) and each line's runs.
exec("./canvasSteps.cs");
createCanvas("Messages");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = "DejaVu Sans Mono"; fontSize = 14; };
new GuiControlProfile(NoFontProfile) { fontType = ""; };

function GuiMessageVectorCtrl::urlClickCallback(%this, %url) { echo("  urlClickCallback " @ %url); }
function layouts(%view, %vector)
{
   for (%i = 0; %i < %vector.getNumLines(); %i++)
      echo("  " @ %i @ ": " @ testMessageViewLayout(%view, %i));
   echo("  height " @ getWord(%view.getExtent(), 1) @ " (" @ getWord(%view.getExtent(), 1) / $H @ " lines)");
}

new MessageVector(Log);
// 161 wide: a first line holds 20 characters, a continued one 18.
new GuiControl(Screen) { Extent = "1280 800";
   new GuiControl(Frame) { Position = "0 0"; Extent = "161 400";
      new GuiMessageVectorCtrl(View) { Position = "0 0"; Extent = "161 8"; HorizSizing = "width";
         allowedMatches[0] = "http"; allowedMatches[1] = "ftp"; };
   };
   new GuiScrollCtrl(Scroller) { Position = "400 0"; Extent = "200 100"; hScrollBar = "alwaysOff";
      vScrollBar = "alwaysOff";
      new GuiMessageVectorCtrl(Follower) { Position = "0 0"; Extent = "200 8"; };
   };
};
Canvas.setContent(Screen);

echo("misuse:");
View.attach(NoSuchVector);
View.attach(Screen);
View.detach();
echo("  attach while asleep: " @ (new GuiMessageVectorCtrl(Asleep)).attach(Log));
Asleep.delete();

echo("attached to an empty vector: one line high");
echo("  " @ View.attach(Log) @ ", height " @ getWord(View.getExtent(), 1));
$H = getWord(View.getExtent(), 1);
echo("attaching again overrides:");
View.attach(Log);

echo("a word, a link and a word; a B link before an A link; links by case; a long word; words; a newline at the end; nothing");
Log.pushBackLine("see http://name now", 0);
Log.pushBackLine("ftp://b or http://a", 0);
Log.pushBackLine("HTTP://UP x", 0);
Log.pushBackLine("abcdefghijklmnopqrstuvwxyz", 0);
Log.pushBackLine("aaaa bbbb cccc dddd eeee", 0);
Log.pushBackLine("line\n", 0);
Log.pushBackLine("", 0);
Log.pushBackLine("two\n\nbreaks", 0);
layouts(View, Log);

function step1()
{
   echo("press on one link, release on another: nothing");
   mouseTo(40, $H / 2);
   pushSdlEvent("mousedown", 1);
   mouseTo(16, $H * 1.5);
   pushSdlEvent("mouseup", 1);
}
function step2()
{
   echo("press and release on the same link");
   mouseTo(40, $H / 2);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step3()
{
   echo("press and release on plain text, and on the other link of a line");
   mouseTo(8, $H / 2);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
   mouseTo(96, $H * 1.5);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step4()
{
   echo("the parent narrowed to 81: everything wraps again (a first line of 10, continued 8)");
   Frame.resize(0, 0, 81, 400);
   echo("  view width " @ getWord(View.getExtent(), 0));
   echo("  3: " @ testMessageViewLayout(View, 3));
   echo("  4: " @ testMessageViewLayout(View, 4));
   echo("an indent wider than the view: continued lines hold one character each");
   View.lineContinuedIndex = 1000;
   Frame.resize(0, 0, 80, 400);
   echo("  3: " @ testMessageViewLayout(View, 3));
   View.lineContinuedIndex = 10;
   echo("deleting lines and detaching empties the view");
   Log.popFrontLine();
   Log.deleteLine(2);
   echo("  height " @ getWord(View.getExtent(), 1) / $H @ " lines");
   View.detach();
   echo("  attached " @ testMessageViewAttached(View) @ ", height " @ getWord(View.getExtent(), 1) / $H @ " lines");
   View.detach();
}

new MessageVector(Chat);
function step5()
{
   echo("following the end: the view is 100 high, 200 wide");
   Follower.attach(Chat);
   for (%i = 0; %i < 12; %i++)
      Chat.pushBackLine("message " @ %i, 0);
   echo("  12 lines: scrolled to " @ Scroller.getScrollPositionY() @ " of a view " @
        getWord(Follower.getExtent(), 1) @ " high");
   echo("scrolled up, a new line leaves the position alone");
   Scroller.scrollToTop();
   Chat.pushBackLine("late", 0);
   echo("  scrolled to " @ Scroller.getScrollPositionY());
   echo("back at the end, it follows");
   Scroller.scrollToBottom();
   Chat.pushBackLine("later", 0);
   echo("  scrolled to " @ Scroller.getScrollPositionY() @ " of a view " @
        getWord(Follower.getExtent(), 1) @ " high");
}
function step6()
{
   echo("a line height of 0 (lineSpacing minus the font height) hits nothing");
   Follower.lineSpacing = -$H;
   mouseTo(408, 8);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step7()
{
   Follower.lineSpacing = 0;
   echo("odd input: 100000 characters, control bytes, colour codes, a long match word");
   %chunk = "words \c2colour\x01\x02\t\x7f\x1b  ";
   %text = "";
   for (%i = 0; %i < 5000; %i++)
      %text = %text @ %chunk;
   %long = "";
   for (%i = 0; %i < 600; %i++)
      %long = %long @ "z";
   Follower.allowedMatches[2] = %long;
   Chat.pushBackLine(%text, 0);
   Chat.pushBackLine(%long @ "://x", 0);
   echo("  " @ strlen(%text) @ " characters; " @ Chat.getNumLines() @ " messages, " @
        getWord(Follower.getExtent(), 1) / $H @ " lines high");
   %layout = testMessageViewLayout(Follower, Chat.getNumLines() - 1);
   echo("  the long word matches by its first 500 characters: " @
        getSubStr(%layout, strstr(%layout, "; links"), 19));
   echo("the vector deleted under the view: one line high, detached");
   Chat.delete();
   echo("  attached " @ testMessageViewAttached(Follower) @ ", height " @ getWord(Follower.getExtent(), 1) / $H);
}

runSteps();
