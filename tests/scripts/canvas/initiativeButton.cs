// An initiative button half filled: its timer of 3 s stands at 1.5 s (the
// bank is active but not in use, so it does not count down), and the
// button draws its red fill and its green child shifted left by half its
// width, 160 of its 320 units, inside its own rectangle; a button whose
// timer has run out draws in place, and one without a timer draws nothing.  The window is 800 x 600, so the canvas's
// 1280 x 800 units map into (0, 50, 800, 500) at 0.625 pixels a unit; the
// screenshot holds that viewport.
exec("./canvasSteps.cs");
createCanvas("Initiative");
exec("./containerSteps.cs");

function check(%what, %x, %y, %want) { checkPixel("initiative.png", %what, %x, %y, %want); }
new GuiControlProfile(GuiDefaultProfile) { opaque = true; fillColor = "0 0 255 255"; modal = true; };
new GuiControlProfile(RedProfile) { opaque = true; fillColor = "255 0 0 255"; };
new GuiControlProfile(GreenProfile) { opaque = true; fillColor = "0 255 0 255"; };

new InitiativeTimerBank(Bank);
$half = Bank.createButtonTimer(3, 1);
$full = Bank.createButtonTimer(3, 2);
Bank.setTimePercentage(0.5, $half);
Bank.setTimePercentage(0, $full);
Bank.activate();

new GuiControl(Screen) { Extent = "1280 800";
   new GuiInitiativeButtonCtrl(Half) { Profile = RedProfile; Position = "480 160"; Extent = "320 160"; Active = true;
      new GuiControl() { Profile = GreenProfile; Position = "160 40"; Extent = "160 80"; };
   };
   new GuiInitiativeButtonCtrl(Full) { Profile = RedProfile; Position = "480 480"; Extent = "320 160"; Active = true;
      new GuiControl() { Profile = GreenProfile; Position = "160 40"; Extent = "160 80"; };
   };
   new GuiInitiativeButtonCtrl(Unbound) { Profile = RedProfile; Position = "960 160"; Extent = "160 160"; Active = true; };
};
Half.setTimer(Bank, $half);
Full.setTimer(Bank, $full);
Canvas.setContent(Screen);

/// The screenshot's pixel below canvas point (x, y).
function px(%x) { return mFloor(%x * 0.625); }
function py(%y) { return mFloor(%y * 0.625); }

function step1() {}
function step2() {}
function step3() { screenShot("initiative.png", "PNG"); }
function stepsDone()
{
   // Half: drawn over 320..640 by 160..320 units, kept inside 480..800; its
   // child over 480..640 by 200..280 instead of 640..800.
   check("half filled, its fill inside its rectangle", px(560), py(180), "255 0 0");
   check("half filled, its child shifted", px(560), py(240), "0 255 0");
   check("half filled, the right of its rectangle", px(720), py(240), "0 0 255");
   check("half filled, nothing left of its rectangle", px(400), py(240), "0 0 255");
   check("full, its fill in place", px(560), py(560), "255 0 0");
   check("full, its child in place", px(720), py(560), "0 255 0");
   check("full, left of it", px(460), py(560), "0 0 255");
   check("no timer, nothing drawn", px(1040), py(240), "0 0 255");
   quit();
}
runSteps();
