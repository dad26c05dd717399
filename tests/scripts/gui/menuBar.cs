// The menu bar's records as script builds them, with every refusal it
// prints.  No window: nothing opens here.  Names are quoted: a bare word
// takes the spelling the string table met first.
new GuiControlProfile(GuiDefaultProfile) {};
new GuiMenuBar(Bar) { Extent = "640 20"; };

Bar.addMenu("File", 1);
Bar.addMenu("1st", 2);
Bar.addMenuItem("file", "Open", 1, "ctrl o");
Bar.addMenuItem(1, "9 lives", 2);
Bar.addMenuItem("File", "-", 3);
Bar.addMenuItem("Help", "About", 1);
Bar.setMenuText("File", "2nd");
Bar.setMenuItemText("File", "Open", "3rd");
Bar.setMenuItemEnable("File", "Nothing", true);
Bar.setMenuItemSubmenuState("File", "Open", true);
Bar.addSubmenuItem("File", "Open", "Recent", 4);
Bar.addSubmenuItem("File", "-", "Recent", 4);
Bar.addSubmenuItem("File", "Nothing", "Recent", 4);
Bar.setSubmenuItemChecked("File", "Open", "Nothing", true);
Bar.clearSubmenuItems("File", "-");
Bar.removeMenuItem("File", "Nothing");
Bar.clearMenuItems("Nothing");
Bar.removeMenu("Nothing");
Bar.clearMenus();
echo("done");
