// Shared by the presentation tests (exec'd; it has no .out of its own): the
// item datablocks that victories award and chests present, and the language
// table of their names and tooltips.  Each item's icon is iconBitmap + "_n"
// (images/dovik/data/ui/items/); ids: display names 0-6, tooltips 10-16.
testWriteLanguage("items.lng", "Potion", "Sword", "Shield", "Herb", "Gem", "Key", "Scroll", "", "", "",
   "Heals a little.", "A plain blade.", "Stops a blow.", "Smells of mint.", "Worth a lot.",
   "Opens a door.", "Tells a story.");
new LangTable(ItemStrings);
ItemStrings.addLanguage("items.lng", "English");
// Controls without a table of their own read the common one.
$I18N::common = ItemStrings.getId();

function item(%name, %icon, %id)
{
   eval("datablock ShapeBaseData(" @ %name @ ") { shapeFile = \"shapes/figure.dts\"; iconBitmap = \"dovik/data/ui/items/" @
        %icon @ "\"; displayStringID = " @ %id @ "; tooltipStringID = " @ (%id + 10) @ "; };");
}
item(Potion, potion, 0);
item(Sword, sword, 1);
item(Shield, shield, 2);
item(Herb, herb, 3);
item(Gem, gem, 4);
item(Key, key, 5);
item(Scroll, scroll, 6);
